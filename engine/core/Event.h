#pragma once
// What a listener is called with: the kind of event, the node the listener is bound to, and a
// way to keep the event from later listeners.

namespace eng {

class Node;

class Event {
public:
    enum class Type { TOUCH, KEYBOARD, MOUSE, CUSTOM };

    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;

    Type getType() const { return type_; }
    // The node of the listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return currentTarget_; }
    // No later listener gets this event.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

    // The dispatcher's side.
    void setCurrentTarget(Node* node) { currentTarget_ = node; }
    void resetPropagation() { stopped_ = false; }

private:
    Type type_;
    Node* currentTarget_ = nullptr;
    bool stopped_ = false;
};

}  // namespace eng
