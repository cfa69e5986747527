#pragma once
// An action with no duration: it does its work in its first step.

#include "engine/actions/Action.h"

namespace eng {

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    ActionInstant() : FiniteTimeAction(0.0f) {}

private:
    bool done_ = false;
};

}  // namespace eng
