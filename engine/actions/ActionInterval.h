#pragma once
// An action that runs for a duration: progress t = elapsed / duration, clamped to [0, 1]. A
// 1 s action run at 60 frames a second is done after exactly 60 steps (elapsed is kept in
// double and compared with a microsecond of slack so float dt sums do not add a frame).

#include "engine/actions/Action.h"

namespace eng {

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration > 0.0f ? duration : 0.0f) {}

private:
    double elapsed_ = 0.0;
};

}  // namespace eng
