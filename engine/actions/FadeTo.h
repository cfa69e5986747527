#pragma once
// Changes the node's opacity to a value over the duration.

#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace eng {

class FadeTo : public ActionInterval {
public:
    static RefPtr<FadeTo> create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

protected:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), to_(opacity) {}
    uint8_t to_;
    uint8_t from_ = 255;
};

}  // namespace eng
