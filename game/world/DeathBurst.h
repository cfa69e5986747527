#pragma once
// The flash where a snake dies: a ring that widens and sparks that fly apart, fading within half
// a second; the node then removes itself. Pure decoration on the battle map.

#include "engine/scene/Node.h"

class DeathBurst : public eng::Node {
public:
    static constexpr float kSeconds = 0.5f;  // from the flash to gone

    // pos: where the head was, in map pixels.
    static eng::RefPtr<DeathBurst> create(eng::Vec2 pos);
    bool init(eng::Vec2 pos);
    using eng::Node::init;
};
