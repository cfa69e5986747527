#pragma once
// Does nothing for the duration (a pause inside a sequence).

#include "engine/actions/ActionInterval.h"

namespace eng {

class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(float duration);
    void update(float) override {}
    RefPtr<Action> clone() const override;

private:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

}  // namespace eng
