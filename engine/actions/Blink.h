#pragma once
// Shows and hides the node the given number of times; the old visibility comes back at the end.

#include "engine/actions/ActionInterval.h"

namespace eng {

class Blink : public ActionInterval {
public:
    static RefPtr<Blink> create(float duration, int blinks);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    RefPtr<Action> clone() const override;

private:
    Blink(float duration, int blinks) : ActionInterval(duration), blinks_(blinks > 0 ? blinks : 1) {}
    int blinks_;
    bool originalVisible_ = true;
};

}  // namespace eng
