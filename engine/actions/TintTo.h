#pragma once
// Changes the node's colour to the given one over the duration.

#include "engine/actions/ActionInterval.h"
#include "engine/base/Types.h"

namespace eng {

class TintTo : public ActionInterval {
public:
    static RefPtr<TintTo> create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    static RefPtr<TintTo> create(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    TintTo(float duration, const Color3B& color) : ActionInterval(duration), to_(color) {}
    Color3B to_;
    Color3B from_;
};

}  // namespace eng
