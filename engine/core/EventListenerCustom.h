/*
 * Pairs an event name, which has no setter, with a public callback that can be swapped at any
 * time.
 */
#pragma once
// Hears the custom events of one name.

#include <functional>
#include <string>

#include "engine/core/EventCustom.h"
#include "engine/core/EventListener.h"

namespace eng {

class EventListenerCustom : public EventListener {
public:
    static RefPtr<EventListenerCustom> create(const std::string& eventName,
                                              std::function<void(EventCustom*)> callback);

    const std::string& getEventName() const { return eventName_; }
    // May be empty, since create does not check it; calling an empty std::function throws.
    std::function<void(EventCustom*)> onEvent;

protected:
    EventListenerCustom(const std::string& eventName, std::function<void(EventCustom*)> callback)
        : EventListener(Type::CUSTOM), onEvent(std::move(callback)), eventName_(eventName) {}

private:
    std::string eventName_;
};

}  // namespace eng
