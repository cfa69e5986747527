/*
 * Only the curve and the copying are specific here; starting, updating and stopping the inner
 * action come from ActionEase.
 */
#pragma once
// Overshoots a little and settles (overshoot 1.70158).

#include "engine/actions/ActionEase.h"

namespace eng {

class EaseBackOut : public ActionEase {
public:
    // Returns null for a null action.
    static RefPtr<EaseBackOut> create(const RefPtr<ActionInterval>& action);
    float ease(float t) const override;
    RefPtr<Action> clone() const override;

private:
    explicit EaseBackOut(const RefPtr<ActionInterval>& action) : ActionEase(action) {}
};

}  // namespace eng
