/*
 * Builds a short flash out of sprites that animate themselves: one widening ring and a circle of
 * sparks, all fading as they go. Everything is set up in init, and no per-frame code follows. The
 * children's actions and the node's own removal timer share kSeconds, so a change of that constant
 * keeps them in step.
 */
#include "game/world/DeathBurst.h"

#include <cmath>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr int kSparks = 10;
constexpr float kSparkReach = 150.0f;  // px
constexpr float kRingFrom = 0.4f, kRingTo = 2.4f;
const eng::Color3B kRingTint(255, 190, 110);
}  // namespace

eng::RefPtr<DeathBurst> DeathBurst::create(eng::Vec2 pos) {
    eng::RefPtr<DeathBurst> burst(new DeathBurst());
    if (!burst->init(pos)) return nullptr;
    return burst;
}

bool DeathBurst::init(eng::Vec2 pos) {
    if (!Node::init()) return false;
    setPosition(pos);
    if (auto ring = eng::Sprite::createWithSpriteFrameName("invincible.png")) {
        // A missing ring picture is no failure: the sparks still fly, and a missing spark picture
        // is skipped in the same way.
        ring->setScale(kRingFrom);
        ring->setColor(kRingTint);  // warm, unlike the blue shield it is drawn from
        ring->setBlendFunc(eng::BlendFunc::ADDITIVE);
        ring->runAction(
            eng::Spawn::create(eng::EaseOut::create(eng::ScaleTo::create(kSeconds, kRingTo), 2.0f),
                               eng::FadeOut::create(kSeconds)));
        addChild(ring);
    }
    // Sparks in the seven bean colours, evenly round the circle.
    for (int i = 0; i < kSparks; ++i) {
        // The ten sparks take pictures 1 to 7 and then 1 to 3 again.
        auto spark = eng::Sprite::createWithSpriteFrameName("halo0" + std::to_string(i % 7 + 1) + ".png");
        if (!spark) continue;
        // Ten sparks stand 36 degrees apart. Their goals are relative to this node, so spark 0
        // ends 150 px to the right of the head's place.
        const float a = 2.0f * static_cast<float>(M_PI) * static_cast<float>(i) / kSparks;
        const eng::Vec2 to(std::cos(a) * kSparkReach, std::sin(a) * kSparkReach);
        spark->setBlendFunc(eng::BlendFunc::ADDITIVE);
        spark->runAction(eng::Spawn::create(eng::EaseOut::create(eng::MoveTo::create(kSeconds, to), 2.0f),
                                            eng::ScaleTo::create(kSeconds, 0.3f),
                                            eng::FadeOut::create(kSeconds)));
        addChild(spark);
    }
    // Removing the node takes the faded children with it, so the creator need not keep track of
    // the burst.
    runAction(eng::Sequence::create(eng::DelayTime::create(kSeconds), eng::RemoveSelf::create()));
    return true;
}
