#pragma once
// Wheel turns. Eligible mouse listeners hear a turn front-most first until one calls
// event->stopPropagation() (a scroll view does when the pointer is over it).

#include <functional>

#include "engine/core/EventListener.h"
#include "engine/core/EventMouse.h"

namespace eng {

class EventListenerMouse : public EventListener {
public:
    static RefPtr<EventListenerMouse> create();

    std::function<void(EventMouse*)> onMouseScroll;

protected:
    EventListenerMouse() : EventListener(Type::MOUSE) {}
};

}  // namespace eng
