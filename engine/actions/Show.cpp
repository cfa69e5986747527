/*
 * Sets its target visible on each update, whatever the time value, and does nothing without a
 * target.
 */
#include "engine/actions/Show.h"

#include "engine/scene/Node.h"

namespace eng {

RefPtr<Show> Show::create() {
    return RefPtr<Show>(new Show());
}

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

RefPtr<Action> Show::clone() const {
    return create();
}

}  // namespace eng
