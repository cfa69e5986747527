/*
 * Draws one glow picture four times, once along each border of the map, and brightens an edge as
 * the player's head nears it. init turns, stretches and places the pictures; after that update
 * reads the head each frame, slides the stretches beside it through follow and sets their strength
 * through opacityAt. Positions are in map pixels, so the node belongs at the map's origin.
 */
#include "game/world/BorderGlow.h"

#include <algorithm>

#include "game/world/GameLayer.h"

namespace {
constexpr float kDepth = 140.0f;  // px the glow reaches into the map
constexpr uint8_t kFarOpacity = 90, kNearOpacity = 255;
constexpr float kSpan = 2400.0f;  // px of each edge drawn: more than a window is wide
}  // namespace

eng::RefPtr<BorderGlow> BorderGlow::create(eng::Size mapSize) {
    eng::RefPtr<BorderGlow> glow(new BorderGlow());
    if (!glow->init(mapSize)) return nullptr;
    return glow;
}

bool BorderGlow::init(eng::Size mapSize) {
    if (!Node::init()) return false;
    map = mapSize;
    // The picture glows upward from its bottom row; each edge turns it to face into the map.
    const float rotations[4] = {0.0f, 180.0f, 90.0f, -90.0f};
    for (int i = 0; i < 4; ++i) {
        auto edge = eng::Sprite::createWithSpriteFrameName("borderglow.png");
        if (!edge) return false;
        const eng::Size picture = edge->getContentSize();
        const float length = std::min(kSpan, i < 2 ? map.width : map.height);
        // Anchored at the middle of the bottom row, so turning and stretching leave that row lying
        // on the border.
        edge->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        edge->setRotation(rotations[i]);
        edge->setScaleX(length / picture.width);
        edge->setScaleY(kDepth / picture.height);
        edge->setOpacity(kFarOpacity);
        addChild(edge);
        edges[i] = edge.get();
    }
    // update returns early while there is no living player, so the edges need a first place here:
    // the middle of the map.
    follow(eng::Vec2(map.width / 2, map.height / 2));
    scheduleUpdate();
    return true;
}

void BorderGlow::follow(eng::Vec2 head) {
    const float halfX = std::min(kSpan, map.width) / 2, halfY = std::min(kSpan, map.height) / 2;
    // On a map 6000 px wide halfX is 1200 and x stays within 1200 to 4800; on one narrower than
    // 2400 px both limits meet at the middle.
    const float x = std::clamp(head.x, halfX, map.width - halfX);
    const float y = std::clamp(head.y, halfY, map.height - halfY);
    edges[0]->setPosition(x, 0.0f);
    edges[1]->setPosition(x, map.height);
    edges[2]->setPosition(0.0f, y);
    edges[3]->setPosition(map.width, y);
}

uint8_t BorderGlow::opacityAt(float distance) {
    // At 150 px nearness is 0.5, which gives 90 + 165 * 0.5 = 172 after truncation; from 300 px on
    // it stays at 90.
    float nearness = std::clamp(1.0f - distance / kNearDistance, 0.0f, 1.0f);
    return static_cast<uint8_t>(kFarOpacity + (kNearOpacity - kFarOpacity) * nearness);
}

void BorderGlow::update(float /*dt*/) {
    GameLayer* world = GameLayer::current();
    const Snake* player = world ? world->player.get() : nullptr;
    if (!player || player->getStatus() == Snake::STATUS::DEAD) return;  // the glow stays as it was
    const eng::Vec2 head = player->getHeadPos();
    follow(head);
    const float distances[4] = {head.y, map.height - head.y, head.x, map.width - head.x};
    for (int i = 0; i < 4; ++i) edges[i]->setOpacity(opacityAt(distances[i]));
}
