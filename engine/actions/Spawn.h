#pragma once
// Runs actions at the same time; it lasts as long as the longest. Null entries are skipped.

#include <utility>
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace eng {

class Spawn : public ActionInterval {
public:
    template <class... Actions>
    static RefPtr<Spawn> create(Actions&&... actions) {
        return createWithVector(makeRefList<FiniteTimeAction>(std::forward<Actions>(actions)...));
    }
    static RefPtr<Spawn> createWithVector(std::vector<RefPtr<FiniteTimeAction>> actions);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    RefPtr<Action> clone() const override;

private:
    explicit Spawn(std::vector<RefPtr<FiniteTimeAction>> actions, float duration);
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
};

}  // namespace eng
