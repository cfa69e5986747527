#pragma once
// Turns the node to an angle in degrees over the duration, the short way round.

#include "engine/actions/RotateBy.h"

namespace eng {

class RotateTo : public RotateBy {
public:
    static RefPtr<RotateTo> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    RefPtr<Action> clone() const override;

private:
    RotateTo(float duration, float degrees) : RotateBy(duration, 0.0f), end_(degrees) {}
    float end_;
};

}  // namespace eng
