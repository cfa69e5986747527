// Factories and claim bookkeeping of the listener kinds.

#include <algorithm>

#include "engine/core/EventListenerCustom.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouchOneByOne.h"

namespace eng {

RefPtr<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() {
    return RefPtr<EventListenerTouchOneByOne>(new EventListenerTouchOneByOne());
}

bool EventListenerTouchOneByOne::hasClaimed(int touchId) const {
    return std::find(claimed_.begin(), claimed_.end(), touchId) != claimed_.end();
}

// Claiming id 3 twice leaves a single 3, so the list's size is the number of distinct touches
// held.
void EventListenerTouchOneByOne::claim(int touchId) {
    if (!hasClaimed(touchId)) claimed_.push_back(touchId);
}

void EventListenerTouchOneByOne::unclaim(int touchId) {
    // remove shifts the kept ids forward in order and erase cuts off the tail: {1, 2, 3} without 2
    // becomes {1, 3}. This invalidates iterators into getClaimedTouches(), which exposes the same
    // vector.
    claimed_.erase(std::remove(claimed_.begin(), claimed_.end(), touchId), claimed_.end());
}

RefPtr<EventListenerKeyboard> EventListenerKeyboard::create() {
    return RefPtr<EventListenerKeyboard>(new EventListenerKeyboard());
}

RefPtr<EventListenerCustom> EventListenerCustom::create(const std::string& eventName,
                                                        std::function<void(EventCustom*)> callback) {
    return RefPtr<EventListenerCustom>(new EventListenerCustom(eventName, std::move(callback)));
}

}  // namespace eng
