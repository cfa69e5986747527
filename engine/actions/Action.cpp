#include "engine/actions/Action.h"

namespace eng {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

// A stopped action has no target: composites check this to stop early when a callback
// inside them stopped them.
void Action::stop() {
    target_ = nullptr;
}

RefPtr<FiniteTimeAction> FiniteTimeAction::cloneFinite() const {
    RefPtr<Action> copy = clone();
    return RefPtr<FiniteTimeAction>(static_cast<FiniteTimeAction*>(copy.get()));
}

}  // namespace eng
