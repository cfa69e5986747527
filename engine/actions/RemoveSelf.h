#pragma once
// Takes the node out of its parent (with cleanup unless asked not to).

#include "engine/actions/ActionInstant.h"

namespace eng {

class RemoveSelf : public ActionInstant {
public:
    static RefPtr<RemoveSelf> create(bool cleanup = true);
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    bool cleanup_;
};

}  // namespace eng
