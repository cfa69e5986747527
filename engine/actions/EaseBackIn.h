#pragma once
// Pulls back a little before going (overshoot 1.70158): t^2 * ((s + 1) t - s).

#include "engine/actions/ActionEase.h"

namespace eng {

class EaseBackIn : public ActionEase {
public:
    static RefPtr<EaseBackIn> create(const RefPtr<ActionInterval>& action);
    float ease(float t) const override;
    RefPtr<Action> clone() const override;

private:
    explicit EaseBackIn(const RefPtr<ActionInterval>& action) : ActionEase(action) {}
};

}  // namespace eng
