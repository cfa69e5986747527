#pragma once
// Multiplies the node's scale by the given factors over the duration.

#include "engine/actions/ScaleTo.h"

namespace eng {

class ScaleBy : public ScaleTo {
public:
    static RefPtr<ScaleBy> create(float duration, float scale);
    static RefPtr<ScaleBy> create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    RefPtr<Action> clone() const override;

private:
    ScaleBy(float duration, float sx, float sy) : ScaleTo(duration, sx, sy), byX_(sx), byY_(sy) {}
    float byX_, byY_;
};

}  // namespace eng
