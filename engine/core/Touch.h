#pragma once
// One finger (or the mouse, or a key standing in for a finger) from down to up, in design space.

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

class Touch : public Ref {
public:
    int getID() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    // The dispatcher's side: a new touch starts where it went down; later points move it.
    void setTouchInfo(int id, const Vec2& location) {
        id_ = id;
        location_ = previous_ = start_ = location;
    }
    void moveTo(const Vec2& location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_ = 0;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

}  // namespace eng
