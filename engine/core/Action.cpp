#include "engine/core/Action.h"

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

}  // namespace eng
