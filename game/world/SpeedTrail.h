#pragma once
// The glowing trail behind the player's head while it speeds: a small pool of glows, one laid
// at the head every frame, each fading within a quarter second. Nothing is allocated per frame.

#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class SpeedTrail : public eng::Node {
public:
    static eng::RefPtr<SpeedTrail> create();
    bool init() override;
    void update(float dt) override;

    // Glows showing now.
    int visibleGlows() const;

private:
    std::vector<eng::Sprite*> glows;
    size_t next = 0;
};
