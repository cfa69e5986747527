#pragma once
// Runs actions one after the other; time left over when one ends goes to the next, and each
// starts from the node's state when its turn comes. Null entries are skipped.

#include <utility>
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace eng {

class Sequence : public ActionInterval {
public:
    // Sequence::create(a, b, c): RefPtrs or raw pointers of finite-time actions.
    template <class... Actions>
    static RefPtr<Sequence> create(Actions&&... actions) {
        return createWithVector(makeRefList<FiniteTimeAction>(std::forward<Actions>(actions)...));
    }
    static RefPtr<Sequence> createWithVector(std::vector<RefPtr<FiniteTimeAction>> actions);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    RefPtr<Action> clone() const override;

private:
    explicit Sequence(std::vector<RefPtr<FiniteTimeAction>> actions, float duration);
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    size_t next_ = 0;       // first action not yet finished
    bool running_ = false;  // actions_[next_] has been started
};

}  // namespace eng
