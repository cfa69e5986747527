/*
 * Helpers for copying actions and cleaning lists of them; cloneAll goes through cloneFinite, which
 * relies on each action's own clone().
 */
#include "engine/actions/Action.h"

namespace eng {

RefPtr<FiniteTimeAction> FiniteTimeAction::cloneFinite() const {
    RefPtr<Action> copy = clone();
    // The cast is unchecked: clone() of a finite action must return a finite action.
    return RefPtr<FiniteTimeAction>(static_cast<FiniteTimeAction*>(copy.get()));
}

FiniteTimeAction::List FiniteTimeAction::withoutNulls(List actions) {
    List kept;
    kept.reserve(actions.size());
    for (auto& action : actions) {
        if (action) kept.push_back(std::move(action));
    }
    return kept;
}

FiniteTimeAction::List FiniteTimeAction::cloneAll(const List& actions) {
    List copies;
    copies.reserve(actions.size());
    // Entries are dereferenced untested, so drop nulls with withoutNulls first.
    for (auto& action : actions) copies.push_back(action->cloneFinite());
    return copies;
}

}  // namespace eng
