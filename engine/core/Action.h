#pragma once
// Base of every action: something that changes a node over time. The ActionManager calls
// startWithTarget once, step(dt) every frame until isDone(), then stop(). update(t) sets the
// state for progress t in [0, 1]; eases and composites drive their inner actions through it.
// The actions themselves (engine/actions) build on the scene's nodes; the manager that runs
// them and the nodes that start them know only this.

#include "engine/base/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(float dt) = 0;
    virtual void update(float t) = 0;
    virtual bool isDone() const = 0;
    // A fresh, unstarted copy.
    virtual RefPtr<Action> clone() const = 0;

    Node* getTarget() const { return target_; }
    // The node the action was run on (composites set their children's targets to the same node).
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;

private:
    int tag_ = kInvalidTag;
};

}  // namespace eng
