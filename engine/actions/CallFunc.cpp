#include "engine/actions/CallFunc.h"

namespace eng {

RefPtr<CallFunc> CallFunc::create(std::function<void()> function) {
    return RefPtr<CallFunc>(new CallFunc(std::move(function)));
}

void CallFunc::update(float) {
    if (!function_) return;
    // The function may stop this action (removing its node); keep both alive through the call.
    RefPtr<CallFunc> self(this);
    function_();
}

RefPtr<Action> CallFunc::clone() const {
    return create(function_);
}

}  // namespace eng
