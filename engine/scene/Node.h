#pragma once
// The scene-graph node: a place in its parent (position of the anchor point, scale, clockwise
// rotation), a content rectangle, colour and opacity (optionally cascading to children),
// children drawn in z order (equal z: insertion order), and the node's actions, timers and
// listeners, which run only while the node is in the running scene and not paused.
//
// getChildren() keeps the order of adding; getChildrenInDrawingOrder() is what visit() walks.
// Children may be added or removed at any time, also while the tree is walked or updated:
// removed nodes stay alive until the end of the frame (see RefFreeScope). Removing a child costs
// the same in a parent of thousands as in a parent of three: each child knows its places in the
// two lists, a removal leaves a gap there, and the gaps close in one sweep when the lists are
// next read or walked.
//
// For renderers and subclasses: visit() walks children with z < 0, draw(), then z >= 0. The
// headless dump names each node by getClassName() (the dynamic C++ class, "eng::" stripped)
// and asks getDumpFrameName() / getDumpText() for the "frame" and "text" members; Sprite and
// Label override those two (an empty string leaves the member out).

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Transform.h"
#include "engine/base/Types.h"

// A static create() for a class with a default constructor and a virtual init():
// null when init() fails.
#define ENG_CREATE_FUNC(Type)                   \
    static ::eng::RefPtr<Type> create() {       \
        ::eng::RefPtr<Type> object(new Type()); \
        if (!object->init()) return nullptr;    \
        return object;                          \
    }

namespace eng {

class Action;
class Renderer;
class Touch;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static RefPtr<Node> create();
    virtual bool init();

    // --- children
    // Keeps the child's own z order and tag. A child that already has a parent, or is an ancestor
    // of this node, is refused (logged).
    void addChild(const RefPtr<Node>& child);
    void addChild(const RefPtr<Node>& child, int localZOrder);
    void addChild(const RefPtr<Node>& child, int localZOrder, int tag);
    void addChild(const RefPtr<Node>& child, int localZOrder, const std::string& name);
    // cleanup: also stop the child's actions, timers and listeners (the whole subtree).
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);

    // First child with the tag (null if none).
    Node* getChildByTag(int tag) const;
    template <class T>
    T* getChildByTag(int tag) const {
        return dynamic_cast<T*>(getChildByTag(tag));
    }
    Node* getChildByName(const std::string& name) const;
    // In the order added.
    const std::vector<RefPtr<Node>>& getChildren() const {
        closeGaps();
        return children_;
    }
    // In drawing order: by z, equal z in the order added (or last re-ordered). Front-most last.
    const std::vector<Node*>& getChildrenInDrawingOrder() const {
        closeGaps();
        return drawOrder_;
    }
    size_t getChildrenCount() const { return children_.size() - gaps_; }
    Node* getParent() const { return parent_; }
    // Puts the child at the end of the children with that z.
    void reorderChild(Node* child, int localZOrder);
    // Nothing to do: the drawing order is kept up to date. Kept for code that asks anyway.
    void sortAllChildren();

    // --- identity
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }
    Ref* getUserObject() const { return userObject_.get(); }
    void setUserObject(const RefPtr<Ref>& object) { userObject_ = object; }
    // The dynamic C++ class name without "eng::" (e.g. "Sprite", "GameLayer").
    std::string getClassName() const;
    virtual std::string getDumpFrameName() const { return ""; }
    virtual std::string getDumpText() const { return ""; }

    // --- geometry (positions in the parent's space; rotation in degrees, clockwise)
    // A subclass that overrides one overload of setPosition/setScale adds
    // `using Node::setPosition;` (or setScale) so that the other overloads stay visible.
    int getLocalZOrder() const { return localZOrder_; }
    void setLocalZOrder(int localZOrder);
    const Vec2& getPosition() const { return position_; }
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    // Fractions of the content size; (0, 0) for plain nodes.
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    virtual void setAnchorPoint(const Vec2& anchor);
    Vec2 getAnchorPointInPoints() const;
    // When set, the node's origin (not its anchor) sits at the position; scale and rotation
    // still turn about the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& size);
    // getScale() is scale x (both are expected to match).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setScale(float scale) { setScale(scale, scale); }
    virtual void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX) { setScale(scaleX, scaleY_); }
    void setScaleY(float scaleY) { setScale(scaleX_, scaleY); }
    float getRotation() const { return rotation_; }
    virtual void setRotation(float degreesClockwise);

    // Axis-aligned box, in the parent's space, of the content rectangle after anchor, scale
    // and rotation.
    Rect getBoundingBox() const;
    const Transform& getNodeToParentTransform() const;
    Transform getParentToNodeTransform() const { return getNodeToParentTransform().getInverse(); }
    Transform getNodeToWorldTransform() const;
    Transform getWorldToNodeTransform() const { return getNodeToWorldTransform().getInverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, measured from the anchor point instead of the content's bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;

    // --- look
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible) {
        visible_ = visible;
        if (parent_ && parent_->cullOffScreen_) parent_->childReachChanged(*this);
    }
    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& color);
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t opacity);
    // What the renderer uses: own value times the parent's displayed value when the parent
    // cascades (Menu, MenuItem do by default; plain nodes do not).
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    void setCascadeColorEnabled(bool enabled);
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    // --- actions (they run while the node is in the running scene and not paused)
    Action* runAction(const RefPtr<Action>& action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- timers
    // update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // Every frame.
    void schedule(std::function<void(float)> callback, const std::string& key);
    // Every interval seconds (0: every frame), first after one interval.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    // After delay, then every interval, repeat + 1 times in all (Scheduler::kRepeatForever).
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Every timer and the per-frame update.
    void unscheduleAllCallbacks();

    // Actions, timers and listeners of this node (not its children) stop and go on.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // --- life cycle
    bool isRunning() const { return running_; }
    // Joined a running scene (recursively, parent first). Overrides must call the base.
    virtual void onEnter();
    // The scene change that brought it in is complete.
    virtual void onEnterTransitionDidFinish();
    // Left the running scene (recursively). Overrides must call the base.
    virtual void onExit();
    // Stops actions, timers and listeners of the whole subtree.
    virtual void cleanup();

    // --- drawing
    // Skips invisible subtrees; children with z < 0, then draw(), then the rest.
    virtual void visit(Renderer& renderer, const Transform& parentToWorld);
    // Draws this node alone; the base draws nothing. world maps content space to design space.
    virtual void draw(Renderer& renderer, const Transform& world);
    // When on, visit() skips the whole subtree while nothing of the node's content box and its
    // children's boxes can show (for nodes whose children reach no farther than their own boxes:
    // a snake's segments, a bean's picture). One box test instead of a quad per child; the box
    // is kept between frames (see reachesScreen), so a snake that stays off screen costs nothing
    // per segment there.
    void setCullOffScreen(bool on) {
        cullOffScreen_ = on;
        reachKnown_ = false;
    }

protected:
    Node();
    ~Node() override;

private:
    friend class EventDispatcher;

    void insertChild(const RefPtr<Node>& child, int localZOrder);
    void insertDrawn(Node* child);
    void detachChild(Node* child, bool cleanup);
    // Drops the gaps removals left (and children whose parent is no longer this node) from both
    // lists and renumbers the places the children keep.
    void closeGaps() const {
        if (gaps_ > 0) closeGapsNow();
    }
    void closeGapsNow() const;
    // The content box and the children's boxes, in this node's space, measured child by child.
    Rect measureReach() const;
    // Whether the kept reach can show. The kept box only grows between measures (every change
    // of a child's place, size, turn or visibility adds a circle around the child that holds it
    // however it turns), so while it stays off screen nothing is measured; once it reaches the
    // screen after growing, it is measured again: the answer is always the measured box's.
    bool reachesScreen(const Renderer& renderer, const Transform& world);
    // A child's place, size or visibility changed (or a child came or went).
    void childReachChanged(const Node& child);
    // How far the content reaches from the anchor point, scaled, in any turn.
    float reachRadius() const;
    void markTransformDirty() {
        transformDirty_ = true;
        if (parent_ && parent_->cullOffScreen_) parent_->childReachChanged(*this);
    }
    void updateDisplayedColor(const Color3B& parentColor);
    void updateDisplayedOpacity(uint8_t parentOpacity);

    Node* parent_ = nullptr;
    // Both lists may hold gaps (null) where children were removed; gaps_ counts those of
    // children_ (drawOrder_ has as many). drawZ_ holds each drawOrder_ entry's z, gaps included,
    // so that a new child finds its place by binary search even across gaps.
    mutable std::vector<RefPtr<Node>> children_;
    mutable std::vector<Node*> drawOrder_;  // the same children, sorted for drawing
    mutable std::vector<int> drawZ_;
    mutable size_t gaps_ = 0;
    size_t childSlot_ = 0;  // this node's index in the parent's children_
    size_t drawSlot_ = 0;   // and in its drawOrder_
    int tag_ = kInvalidTag;
    std::string name_;
    void* userData_ = nullptr;
    RefPtr<Ref> userObject_;

    int localZOrder_ = 0;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    bool ignoreAnchor_ = false;
    mutable Transform transform_;
    mutable bool transformDirty_ = true;

    bool visible_ = true;
    bool cullOffScreen_ = false;
    // The kept reach (cullOffScreen_ only): reachKnown_ when reach_ holds every child's box;
    // reachGrown_ when it grew since it was measured.
    Rect reach_;
    bool reachKnown_ = false;
    bool reachGrown_ = false;
    mutable float reachRadius_ = -1.0f;  // < 0: to be worked out again
    Color3B color_;
    Color3B displayedColor_;
    uint8_t opacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    bool cascadeColor_ = false;
    bool cascadeOpacity_ = false;

    bool running_ = false;
    bool paused_ = false;

    // Drawing order stamps the EventDispatcher writes when it orders listeners.
    unsigned eventStamp_ = 0;
    unsigned eventOrder_ = 0;
    int listenerCount_ = 0;
};

}  // namespace eng
