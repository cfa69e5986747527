#pragma once
// Keys down and up (the back key among them). Every eligible keyboard listener hears a key,
// front-most first, unless one calls event->stopPropagation().

#include <functional>

#include "engine/core/Event.h"
#include "engine/core/EventListener.h"
#include "engine/core/KeyCode.h"

namespace eng {

class EventListenerKeyboard : public EventListener {
public:
    static RefPtr<EventListenerKeyboard> create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

protected:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

}  // namespace eng
