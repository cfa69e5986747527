#pragma once
// One segment of a snake: a sprite that stands on the newest point of its share of the path.

#include <string>

#include "engine/scene/Sprite.h"
#include "game/world/PathTrail.h"
#include "game/world/SpatialGrid.h"

class SnakeNode : public eng::Sprite {
public:
    // index: place in the chain from 1 (the head); count: the snake's length, used by skin 19.
    static eng::RefPtr<SnakeNode> create(int skinId, int index, int count);
    bool init(int skinId, int index, int count);
    using eng::Sprite::init;

    // Picture name of the segment, e.g. "head03.png", "body12_3.png".
    static std::string getPath(int skinId, int index, int count);
    // Computes and stores deadId, the picture variant the segment leaves behind as food.
    void getDeadId(int skinId, int index, int count);
    static int deadIdFor(int skinId, int index);

    virtual int getId() const { return id; }
    virtual void setId(int value) { id = value; }
    virtual int getDeadId() const { return deadId; }
    virtual void setDeadId(int value) { deadId = value; }

    PathTrail trail;        // newest point first
    GridHandle bodyHandle;  // place in the AI body index

private:
    int id = 0;
    int deadId = 1;
};
