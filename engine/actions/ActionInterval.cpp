#include "engine/actions/ActionInterval.h"

namespace eng {
namespace {
// Seconds of slack: float frame times summed land a hair short of round durations.
constexpr double kSlack = 1e-6;
}  // namespace

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    float t = 1.0f;
    if (duration_ > 0.0f && !isDone()) {
        t = static_cast<float>(elapsed_ / duration_);
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    }
    update(t);
}

bool ActionInterval::isDone() const {
    return elapsed_ + kSlack >= duration_;
}

}  // namespace eng
