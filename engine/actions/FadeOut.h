#pragma once
// Fades the node out to full transparency.

#include "engine/actions/FadeTo.h"

namespace eng {

class FadeOut : public FadeTo {
public:
    static RefPtr<FadeOut> create(float duration);
    RefPtr<Action> clone() const override;

private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

}  // namespace eng
