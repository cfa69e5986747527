#pragma once
// Slow at both ends: the two halves of EaseIn and EaseOut.

#include "engine/actions/ActionEase.h"

namespace eng {

class EaseInOut : public ActionEase {
public:
    static RefPtr<EaseInOut> create(const RefPtr<ActionInterval>& action, float rate);
    float ease(float t) const override;
    RefPtr<Action> clone() const override;

private:
    EaseInOut(const RefPtr<ActionInterval>& action, float rate) : ActionEase(action), rate_(rate) {}
    float rate_;
};

}  // namespace eng
