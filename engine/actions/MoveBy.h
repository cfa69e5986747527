#pragma once
// Moves the node by a fixed offset over the duration.

#include "engine/actions/ActionInterval.h"
#include "engine/base/Types.h"

namespace eng {

class MoveBy : public ActionInterval {
public:
    static RefPtr<MoveBy> create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

protected:
    MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), delta_(delta) {}
    Vec2 delta_;
    Vec2 start_;
};

}  // namespace eng
