/*
 * Builds custom-event listeners on the heap through their protected constructor and returns them
 * already held by a RefPtr.
 */
#include "engine/core/EventListenerCustom.h"

namespace eng {

RefPtr<EventListenerCustom> EventListenerCustom::create(const std::string& eventName,
                                                        std::function<void(EventCustom*)> callback) {
    return RefPtr<EventListenerCustom>(new EventListenerCustom(eventName, std::move(callback)));
}

}  // namespace eng
