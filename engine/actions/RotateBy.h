#pragma once
// Turns the node by an angle in degrees (clockwise positive) over the duration.

#include "engine/actions/ActionInterval.h"

namespace eng {

class RotateBy : public ActionInterval {
public:
    static RefPtr<RotateBy> create(float duration, float deltaDegrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

protected:
    RotateBy(float duration, float delta) : ActionInterval(duration), delta_(delta) {}
    float delta_;
    float start_ = 0.0f;
};

}  // namespace eng
