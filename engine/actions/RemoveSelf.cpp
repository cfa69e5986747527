/*
 * Detaches the target from its parent in a single update, passing the cleanup choice on.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace eng {

RefPtr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    return RefPtr<RemoveSelf>(new RemoveSelf(cleanup));
}

void RemoveSelf::update(float) {
    // Removal can stop this action, so nothing follows the call.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

RefPtr<Action> RemoveSelf::clone() const {
    return create(cleanup_);
}

}  // namespace eng
