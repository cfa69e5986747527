#pragma once
// Runs the actions of every node: step 4 of the frame advances each running action of each
// target that is not paused by dt; finished actions are stopped and dropped after the step.
// Actions added while the step runs begin with the next frame; stopping actions (or removing
// their node) from inside an action's callback is safe.

#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target at once (its start values are read now).
    void addAction(const RefPtr<Action>& action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Step 4 of the frame.
    void update(float dt);

private:
    struct TargetRecord {
        Node* target;
        bool paused;
        bool dead;
        std::vector<RefPtr<Action>> actions;  // a stopped action's slot is null until compacted
    };

    TargetRecord* findRecord(const Node* target) const;
    void stopSlot(RefPtr<Action>& slot);
    void compact();

    std::vector<TargetRecord*> records_;  // in the order targets first ran an action
    std::unordered_map<const Node*, TargetRecord*> byTarget_;
    struct Pending {
        RefPtr<Action> action;
        Node* target;
        bool paused;
    };
    std::vector<Pending> pending_;  // added during update()
    bool updating_ = false;
    bool needsCompact_ = false;
};

}  // namespace eng
