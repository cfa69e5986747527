#pragma once
// Makes the node invisible.

#include "engine/actions/ActionInstant.h"

namespace eng {

class Hide : public ActionInstant {
public:
    static RefPtr<Hide> create();
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    Hide() = default;
};

}  // namespace eng
