#pragma once
// Base of the actions with a duration (intervals, instants, composites). Action itself, what
// the ActionManager runs, is in engine/core/Action.h.

#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Action.h"

namespace eng {

// An action with a known duration (instant actions have 0).
class FiniteTimeAction : public Action {
public:
    using List = std::vector<RefPtr<FiniteTimeAction>>;

    float getDuration() const { return duration_; }
    RefPtr<FiniteTimeAction> cloneFinite() const;
    // For composites: the list without its null entries, and fresh copies of a list.
    static List withoutNulls(List actions);
    static List cloneAll(const List& actions);

protected:
    // Slack on a composite's time line: float frame sums land a hair short of round boundaries.
    static constexpr float kTimeSlack = 1e-6f;

    explicit FiniteTimeAction(float duration) : duration_(duration) {}
    float duration_;
};

}  // namespace eng
