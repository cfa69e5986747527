#pragma once
// Runs an action a number of times in a row.

#include "engine/actions/ActionInterval.h"

namespace eng {

class Repeat : public ActionInterval {
public:
    static RefPtr<Repeat> create(const RefPtr<FiniteTimeAction>& action, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    RefPtr<Action> clone() const override;

private:
    Repeat(const RefPtr<FiniteTimeAction>& action, unsigned times);
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned done_ = 0;
    bool innerRunning_ = false;
};

}  // namespace eng
