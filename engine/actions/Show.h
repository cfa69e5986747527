#pragma once
// Makes the node visible.

#include "engine/actions/ActionInstant.h"

namespace eng {

class Show : public ActionInstant {
public:
    static RefPtr<Show> create();
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    Show() = default;
};

}  // namespace eng
