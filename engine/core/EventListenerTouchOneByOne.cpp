/*
 * Creates touch listeners and keeps the touch ids each has claimed in a small vector, searched
 * linearly and free of duplicates.
 */
#include "engine/core/EventListenerTouchOneByOne.h"

#include <algorithm>

namespace eng {

RefPtr<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() {
    return RefPtr<EventListenerTouchOneByOne>(new EventListenerTouchOneByOne());
}

bool EventListenerTouchOneByOne::hasClaimed(int touchId) const {
    return std::find(claimed_.begin(), claimed_.end(), touchId) != claimed_.end();
}

void EventListenerTouchOneByOne::claim(int touchId) {
    if (!hasClaimed(touchId)) claimed_.push_back(touchId);
}

// An id that was never claimed leaves the list as it was.
void EventListenerTouchOneByOne::unclaim(int touchId) {
    claimed_.erase(std::remove(claimed_.begin(), claimed_.end(), touchId), claimed_.end());
}

}  // namespace eng
