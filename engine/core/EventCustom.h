#pragma once
// A named event the game raises itself, with a pointer to data the receiver knows how to read.

#include <string>

#include "engine/core/Event.h"

namespace eng {

class EventCustom : public Event {
public:
    explicit EventCustom(std::string name, void* userData = nullptr)
        : Event(Type::CUSTOM), name_(std::move(name)), userData_(userData) {}
    const std::string& getEventName() const { return name_; }
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }

private:
    std::string name_;
    void* userData_;
};

}  // namespace eng
