/*
 * An ActionEase with one parameter, the root's degree, which clones carry over.
 */
#pragma once
// Ends slow: progress t^(1/rate).

#include "engine/actions/ActionEase.h"

namespace eng {

class EaseOut : public ActionEase {
public:
    static RefPtr<EaseOut> create(const RefPtr<ActionInterval>& action, float rate);
    float ease(float t) const override;
    RefPtr<Action> clone() const override;

private:
    EaseOut(const RefPtr<ActionInterval>& action, float rate) : ActionEase(action), rate_(rate) {}
    // Must not be 0, as ease() divides by it; above 1 the end is slow.
    float rate_;
};

}  // namespace eng
