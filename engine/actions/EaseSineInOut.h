#pragma once
// Slow at both ends on a half sine: (1 - cos(t * pi)) / 2.

#include "engine/actions/ActionEase.h"

namespace eng {

class EaseSineInOut : public ActionEase {
public:
    static RefPtr<EaseSineInOut> create(const RefPtr<ActionInterval>& action);
    float ease(float t) const override;
    RefPtr<Action> clone() const override;

private:
    explicit EaseSineInOut(const RefPtr<ActionInterval>& action) : ActionEase(action) {}
};

}  // namespace eng
