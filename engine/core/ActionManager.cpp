// ActionManager: per-target lists of running actions, stepped once a frame.

#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/core/Action.h"

namespace eng {

ActionManager::ActionManager() {
    // Room for 256 targets before the list has to reallocate.
    records_.reserve(256);
}

ActionManager::~ActionManager() {
    // Deleting a record releases its actions but does not call stop() on them.
    for (TargetRecord* record : records_) delete record;
}

// Also returns records marked dead that compact() has not deleted yet, so callers that care must
// check the flag.
ActionManager::TargetRecord* ActionManager::findRecord(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(const RefPtr<Action>& action, Node* target, bool paused) {
    if (!action || !target) return;
    // Growing the action or record lists during the walk in update() would invalidate what it is
    // iterating over, so the action waits and is started after the walk.
    if (updating_) {
        pending_.push_back({action, target, paused});
        return;
    }
    TargetRecord* record = findRecord(target);
    // The paused argument counts only for a new or revived record; a live one keeps its own flag.
    // A dead record is reused because byTarget_ still points to it. Neither the record nor the
    // action retains the target, so its actions must be removed before the node is freed.
    if (!record || record->dead) {
        if (!record) {
            record = new TargetRecord{target, paused, false, {}};
            byTarget_[target] = record;
            records_.push_back(record);
        } else {
            record->dead = false;
            record->paused = paused;
        }
    }
    record->actions.push_back(action);
    action->startWithTarget(target);
}

// Leaves a null slot instead of erasing it, so indices and references held by a running loop stay
// valid until compact().
void ActionManager::stopSlot(RefPtr<Action>& slot) {
    // Clear the slot before stop(): stop() may reach back into the manager.
    RefPtr<Action> action = std::move(slot);
    slot.reset();
    needsCompact_ = true;
    if (action) action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& p : pending_) {
        // A waiting entry has not been started by this manager, so it is dropped without stop().
        // Entries exist only during update(), whose RefFreeScope keeps the action alive for the
        // lookup below.
        if (p.action.get() == action) p.action.reset();
    }
    TargetRecord* record = findRecord(action->getOriginalTarget());
    if (!record) return;
    for (auto& slot : record->actions) {
        if (slot.get() == action) {
            stopSlot(slot);
            break;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (auto& p : pending_) {
        if (p.target == target) p.action.reset();
    }
    TargetRecord* record = findRecord(target);
    if (!record) return;
    for (auto& slot : record->actions) {
        if (slot) stopSlot(slot);
    }
    // Only marked here: update() may be inside this very record, and it reads the flag after each
    // step.
    record->dead = true;
    needsCompact_ = true;
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (auto& p : pending_) {
        if (p.target == target && p.action && p.action->getTag() == tag) {
            // Removes at most one action: when a waiting one matches, the running ones are left
            // alone.
            p.action.reset();
            return;
        }
    }
    TargetRecord* record = findRecord(target);
    if (!record) return;
    for (auto& slot : record->actions) {
        if (slot && slot->getTag() == tag) {
            stopSlot(slot);
            break;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    for (auto& p : pending_) {
        if (p.target == target && p.action && p.action->getTag() == tag) p.action.reset();
    }
    TargetRecord* record = findRecord(target);
    if (!record) return;
    for (auto& slot : record->actions) {
        if (slot && slot->getTag() == tag) stopSlot(slot);
    }
}

void ActionManager::removeAllActions() {
    pending_.clear();
    for (TargetRecord* record : records_) {
        for (auto& slot : record->actions) {
            if (slot) stopSlot(slot);
        }
        // Records stay allocated until compact(), as a walk in update() may still hold a pointer
        // to one.
        record->dead = true;
    }
    needsCompact_ = true;
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (TargetRecord* record = findRecord(target)) {
        for (auto& slot : record->actions) {
            if (slot && slot->getTag() == tag) return slot.get();
        }
    }
    for (auto& p : pending_) {
        if (p.target == target && p.action && p.action->getTag() == tag) return p.action.get();
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    size_t n = 0;
    if (TargetRecord* record = findRecord(target)) {
        // Slots emptied by stopSlot() are skipped; actions of a paused target still count.
        for (auto& slot : record->actions) n += slot ? 1 : 0;
    }
    for (auto& p : pending_) n += (p.target == target && p.action) ? 1 : 0;
    return n;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (TargetRecord* record : records_) {
        for (auto& slot : record->actions) n += slot ? 1 : 0;
    }
    for (auto& p : pending_) n += p.action ? 1 : 0;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    // Nothing is remembered for a target with neither a record nor waiting actions; its first
    // addAction decides with its own argument.
    if (TargetRecord* record = findRecord(target)) record->paused = true;
    for (auto& p : pending_) {
        if (p.target == target) p.paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetRecord* record = findRecord(target)) record->paused = false;
    for (auto& p : pending_) {
        if (p.target == target) p.paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    TargetRecord* record = findRecord(target);
    return record && record->paused;
}

void ActionManager::update(float dt) {
    // Keeps an action that is stopped during its own step alive until update() returns, so the raw
    // pointer below stays valid and its address cannot be reused by a new action.
    RefFreeScope scope;
    compact();
    updating_ = true;
    // records_ does not grow during the walk (new targets wait in pending_).
    for (size_t r = 0; r < records_.size(); ++r) {
        TargetRecord* record = records_[r];
        if (record->paused || record->dead) continue;
        for (size_t i = 0; i < record->actions.size(); ++i) {
            Action* action = record->actions[i].get();
            if (!action) continue;
            action->step(dt);
            // The step may have stopped it (a callback removed the node, stopAllActions...).
            if (record->actions[i].get() == action && action->isDone()) stopSlot(record->actions[i]);
            // Stopping or pausing the target in one action's step also skips its remaining actions
            // for this frame.
            if (record->dead || record->paused) break;
        }
    }
    // Must be cleared before the waiting actions are added, or addAction() would put them back
    // into pending_ while it is being walked.
    updating_ = false;
    compact();
    if (!pending_.empty()) {
        for (auto& p : pending_) {
            if (p.action) addAction(p.action, p.target, p.paused);
        }
        pending_.clear();
    }
}

void ActionManager::compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    size_t kept = 0;
    for (size_t r = 0; r < records_.size(); ++r) {
        TargetRecord* record = records_[r];
        auto& actions = record->actions;
        actions.erase(std::remove(actions.begin(), actions.end(), RefPtr<Action>()), actions.end());
        // An idle target keeps its record (no allocation when it runs the next action); only
        // stopAllActions, cleanup and the node's end drop it.
        if (record->dead) {
            // The map entry goes first, while the record can still supply its key; left behind, it
            // would point to freed memory.
            byTarget_.erase(record->target);
            delete record;
            continue;
        }
        // Slides survivors forward in place and keeps their order: A, dead B, C becomes A, C with
        // kept at 2.
        records_[kept++] = record;
    }
    records_.resize(kept);
}

}  // namespace eng
