#pragma once
// Ends slow on a quarter sine: sin(t * pi / 2).

#include "engine/actions/ActionEase.h"

namespace eng {

class EaseSineOut : public ActionEase {
public:
    static RefPtr<EaseSineOut> create(const RefPtr<ActionInterval>& action);
    float ease(float t) const override;
    RefPtr<Action> clone() const override;

private:
    explicit EaseSineOut(const RefPtr<ActionInterval>& action) : ActionEase(action) {}
};

}  // namespace eng
