#pragma once
// Starts slow on a quarter sine: 1 - cos(t * pi / 2).

#include "engine/actions/ActionEase.h"

namespace eng {

class EaseSineIn : public ActionEase {
public:
    static RefPtr<EaseSineIn> create(const RefPtr<ActionInterval>& action);
    float ease(float t) const override;
    RefPtr<Action> clone() const override;

private:
    explicit EaseSineIn(const RefPtr<ActionInterval>& action) : ActionEase(action) {}
};

}  // namespace eng
