#pragma once
// Fades the node up to full opacity.

#include "engine/actions/FadeTo.h"

namespace eng {

class FadeIn : public FadeTo {
public:
    static RefPtr<FadeIn> create(float duration);
    RefPtr<Action> clone() const override;

private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

}  // namespace eng
