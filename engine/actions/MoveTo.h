#pragma once
// Moves the node to a point over the duration (the start is where it is when the move begins).

#include "engine/actions/MoveBy.h"

namespace eng {

class MoveTo : public MoveBy {
public:
    static RefPtr<MoveTo> create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    RefPtr<Action> clone() const override;

private:
    MoveTo(float duration, const Vec2& position) : MoveBy(duration, Vec2::ZERO), end_(position) {}
    Vec2 end_;
};

}  // namespace eng
