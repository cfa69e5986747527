#pragma once
// The row of loading dots of the boot, loading and waiting screens: each update replaces the
// dots shown by a given number of "point01.png" sprites spaced along a line.

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class DotRow {
public:
    DotRow(eng::Vec2 first, float step, eng::Color3B color = eng::Color3B::WHITE)
        : first(first), step(step), color(color) {}

    // Removes the dots shown (last first) and adds count new ones to parent.
    void show(eng::Node* parent, int count);
    void clear();
    // Moves the row so that a text textWidth wide, ending one step before the first dot, and the
    // row at its longest (maxCount dots) are centred as one group on centreX; returns the x of
    // the text's centre.
    float centreAfterText(float textWidth, float centreX, int maxCount);
    size_t size() const { return dots.size(); }

private:
    eng::Vec2 first;
    float step;
    eng::Color3B color;
    std::vector<eng::RefPtr<eng::Sprite>> dots;  // each retained while shown
};
