#pragma once
// A turn of the mouse wheel (or a two-finger swipe on a touchpad) at a design-space point.
// The scroll is in wheel notches: +y turned away from the player (content moves to show what
// is above), +x to the right.

#include "engine/base/Types.h"
#include "engine/core/Event.h"

namespace eng {

class EventMouse : public Event {
public:
    EventMouse(const Vec2& location, const Vec2& scroll)
        : Event(Type::MOUSE), location_(location), scroll_(scroll) {}
    Vec2 getLocation() const { return location_; }
    Vec2 getScroll() const { return scroll_; }

private:
    Vec2 location_;
    Vec2 scroll_;
};

}  // namespace eng
