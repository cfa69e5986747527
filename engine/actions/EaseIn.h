/*
 * An ActionEase with one parameter, the exponent, which clones carry over.
 */
#pragma once
// Starts slow: progress t^rate.

#include "engine/actions/ActionEase.h"

namespace eng {

class EaseIn : public ActionEase {
public:
    static RefPtr<EaseIn> create(const RefPtr<ActionInterval>& action, float rate);
    float ease(float t) const override;
    RefPtr<Action> clone() const override;

private:
    EaseIn(const RefPtr<ActionInterval>& action, float rate) : ActionEase(action), rate_(rate) {}
    // Above 1 the start is slow, 1 is linear, between 0 and 1 the start is fast.
    float rate_;
};

}  // namespace eng
