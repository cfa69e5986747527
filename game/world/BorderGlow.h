#pragma once
// The deadly map border drawn as a red glow along its four edges, inside the map. Each edge
// glows brighter as the player's head comes within 300 px of it. Only the stretch of each edge
// around the player is drawn (a window's width and more), so no picture is stretched thousands
// of pixels long.

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class BorderGlow : public eng::Node {
public:
    static eng::RefPtr<BorderGlow> create(eng::Size mapSize);
    bool init(eng::Size mapSize);
    using eng::Node::init;
    void update(float dt) override;

    // Opacity of an edge whose distance from the player's head is `distance` px.
    static uint8_t opacityAt(float distance);
    static constexpr float kNearDistance = 300.0f;  // px: from here on an edge brightens

    // The edges in the order bottom, top, left, right.
    eng::Sprite* edges[4] = {nullptr, nullptr, nullptr, nullptr};

private:
    // Puts the edges' stretches beside the head (clamped to the map's corners).
    void follow(eng::Vec2 head);

    eng::Size map;
};
