#pragma once
// Runs an action again and again until stopped; the time past the end of one round starts
// the next, so the rounds do not drift.

#include "engine/actions/ActionInterval.h"

namespace eng {

class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(const RefPtr<ActionInterval>& action);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float) override {}
    bool isDone() const override { return false; }
    void stop() override;
    RefPtr<Action> clone() const override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

private:
    explicit RepeatForever(const RefPtr<ActionInterval>& action) : inner_(action) {}
    RefPtr<ActionInterval> inner_;
};

}  // namespace eng
