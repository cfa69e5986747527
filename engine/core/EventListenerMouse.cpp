/*
 * Makes mouse listeners with onMouseScroll still empty, to be assigned afterwards.
 */
#include "engine/core/EventListenerMouse.h"

namespace eng {

RefPtr<EventListenerMouse> EventListenerMouse::create() {
    return RefPtr<EventListenerMouse>(new EventListenerMouse());
}

}  // namespace eng
