/*
 * Makes keyboard listeners whose callbacks start empty, to be assigned afterwards.
 */
#include "engine/core/EventListenerKeyboard.h"

namespace eng {

RefPtr<EventListenerKeyboard> EventListenerKeyboard::create() {
    return RefPtr<EventListenerKeyboard>(new EventListenerKeyboard());
}

}  // namespace eng
