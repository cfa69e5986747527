/*
 * Creates and copies the delay; the waiting itself is the elapsed time ActionInterval counts.
 */
#include "engine/actions/DelayTime.h"

namespace eng {

RefPtr<DelayTime> DelayTime::create(float duration) {
    return RefPtr<DelayTime>(new DelayTime(duration));
}

RefPtr<Action> DelayTime::clone() const {
    return create(duration_);
}

}  // namespace eng
