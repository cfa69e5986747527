/*
 * Hides the target in a single update; there are no settings, so a clone is simply a new Hide.
 */
#include "engine/actions/Hide.h"

#include "engine/scene/Node.h"

namespace eng {

RefPtr<Hide> Hide::create() {
    return RefPtr<Hide>(new Hide());
}

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

RefPtr<Action> Hide::clone() const {
    return create();
}

}  // namespace eng
