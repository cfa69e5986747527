#pragma once
// Calls a function once (in a sequence: when its turn comes).

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace eng {

class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(std::function<void()> function);
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    explicit CallFunc(std::function<void()> function) : function_(std::move(function)) {}
    std::function<void()> function_;
};

}  // namespace eng
