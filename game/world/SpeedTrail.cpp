/*
 * Leaves a trail of fading glows behind the player's snake while it speeds. init fills a fixed
 * pool with hidden sprites, and update reuses them as a ring, so none are created during play.
 */
#include "game/world/SpeedTrail.h"

#include <algorithm>

#include "engine/render/BlendFunc.h"
#include "game/world/GameLayer.h"

namespace {
constexpr int kGlows = 14;
constexpr float kFadeSeconds = 0.25f;
constexpr float kStartOpacity = 150.0f;
constexpr float kStartScale = 1.1f;
constexpr float kBehindHead = 20.0f;  // px
}  // namespace

eng::RefPtr<SpeedTrail> SpeedTrail::create() {
    eng::RefPtr<SpeedTrail> trail(new SpeedTrail());
    if (!trail->init()) return nullptr;
    return trail;
}

bool SpeedTrail::init() {
    if (!Node::init()) return false;
    for (int i = 0; i < kGlows; ++i) {
        auto glow = eng::Sprite::createWithSpriteFrameName("halo05.png");
        if (!glow) return false;
        glow->setBlendFunc(eng::BlendFunc::ADDITIVE);
        glow->setVisible(false);
        addChild(glow);
        glows.push_back(glow.get());
    }
    scheduleUpdate();
    return true;
}

void SpeedTrail::update(float dt) {
    // At 60 frames per second this is about 10 a frame, so a glow lasts roughly 15 frames.
    const float fade = kStartOpacity * dt / kFadeSeconds;
    for (eng::Sprite* glow : glows) {
        if (!glow->isVisible()) continue;
        float opacity = static_cast<float>(glow->getOpacity()) - fade;
        // Tested before the cast below, since a negative float does not convert to uint8_t.
        if (opacity <= 0.0f) {
            glow->setVisible(false);
            continue;
        }
        glow->setOpacity(static_cast<uint8_t>(opacity));
        // Shrinks toward half size: opacity 75 gives 1.1 x 0.75 = 0.825.
        glow->setScale(kStartScale * (0.5f + 0.5f * opacity / kStartOpacity));
    }
    GameLayer* world = GameLayer::current();
    const Snake* player = world ? world->player.get() : nullptr;
    // Comes after the fading loop, so glows already placed still fade out once speeding stops or
    // the player dies.
    if (!player || player->getStatus() == Snake::STATUS::DEAD || player->getCurSpeedScale() != 2) return;
    eng::Sprite* glow = glows[next];
    next = (next + 1) % glows.size();
    // With the head at x 300 and direction (1, 0), the glow stands at x 280.
    glow->setPosition(player->getHeadPos() - player->getCurDir() * kBehindHead);
    glow->setOpacity(static_cast<uint8_t>(kStartOpacity));
    glow->setScale(kStartScale);
    glow->setVisible(true);
}

int SpeedTrail::visibleGlows() const {
    return static_cast<int>(
        std::count_if(glows.begin(), glows.end(), [](eng::Sprite* g) { return g->isVisible(); }));
}
