#pragma once
// Base of the eases: runs an inner action with its progress reshaped by ease(t).

#include "engine/actions/ActionInterval.h"

namespace eng {

class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ActionInterval* getInnerAction() const { return inner_.get(); }
    // Progress curve: ease(0) == 0, ease(1) == 1.
    virtual float ease(float t) const = 0;

protected:
    explicit ActionEase(const RefPtr<ActionInterval>& action)
        : ActionInterval(action ? action->getDuration() : 0.0f), inner_(action) {}
    RefPtr<ActionInterval> cloneInner() const;
    RefPtr<ActionInterval> inner_;
};

}  // namespace eng
