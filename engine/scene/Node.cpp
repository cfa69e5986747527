// Node: children and their drawing order, geometry and transforms, colour cascading, and the
// node's side of actions, timers, listeners and the enter/exit life cycle.

#include "engine/scene/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/core/Action.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"

namespace eng {
namespace {
Scheduler* scheduler() {
    return Director::getInstance()->getScheduler();
}
ActionManager* actionManager() {
    return Director::getInstance()->getActionManager();
}
EventDispatcher* eventDispatcher() {
    return Director::getInstance()->getEventDispatcher();
}
}  // namespace

Node::Node() = default;

Node::~Node() {
    // A child held elsewhere can outlive this node, so its back pointer is cleared; the parent
    // check leaves alone one that now belongs to another node.
    for (auto& child : children_) {
        if (child && child->parent_ == this) child->parent_ = nullptr;
    }
    // A node dropped without cleanup must not leave callbacks pointing at it.
    actionManager()->removeAllActionsFromTarget(this);
    scheduler()->unscheduleAllForTarget(this);
    if (listenerCount_ > 0) eventDispatcher()->removeEventListenersForTarget(this);
}

RefPtr<Node> Node::create() {
    RefPtr<Node> node(new Node());
    if (!node->init()) return nullptr;
    return node;
}

bool Node::init() {
    return true;
}

// ---------------------------------------------------------------- children

void Node::addChild(const RefPtr<Node>& child) {
    if (child) addChild(child, child->localZOrder_, child->tag_);
}

void Node::addChild(const RefPtr<Node>& child, int localZOrder) {
    if (child) addChild(child, localZOrder, child->tag_);
}

void Node::addChild(const RefPtr<Node>& child, int localZOrder, int tag) {
    if (!child) {
        log("Node::addChild: null child ignored");
        return;
    }
    // The checks come before the writes below, so a refused child keeps its parent, tag and order.
    if (child->parent_) {
        log("Node::addChild: %s already has a parent; remove it first", child->getClassName().c_str());
        return;
    }
    // The walk starts at this node, so adding a node to itself is refused too. A loop in the tree
    // would make recursive walks such as visit() run without end.
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child.get()) {
            log("Node::addChild: %s would become its own ancestor; refused", child->getClassName().c_str());
            return;
        }
    }
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(const RefPtr<Node>& child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    addChild(child, localZOrder, child->tag_);
}

void Node::insertChild(const RefPtr<Node>& child, int localZOrder) {
    // The order of steps matters: insertDrawn reads localZOrder_, and the lists, slots and parent_
    // must be in place before the enter hooks run, since a hook may remove this child again.
    child->localZOrder_ = localZOrder;
    child->childSlot_ = children_.size();
    children_.push_back(child);
    insertDrawn(child.get());
    child->parent_ = this;
    if (cullOffScreen_) childReachChanged(*child);
    // A parent that does not cascade passes the neutral values white and 255, which leave the
    // child's own values as they are: 200 * 255 / 255 = 200.
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    // Under a running parent the child enters at once; otherwise it waits for this node's
    // onEnter().
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// drawOrder_ is kept sorted as children come and go (no sorting per frame): a new or re-ordered
// child goes after every sibling of lower or equal z, usually at the end.
void Node::insertDrawn(Node* child) {
    const int z = child->localZOrder_;
    // Finds the first z greater than the new one: with drawZ_ {0, 0, 5} a child of z 0 goes to
    // index 2, so siblings of equal z keep the order they were added in. Gaps keep their z in
    // drawZ_, which leaves it sorted for this search.
    auto at = std::upper_bound(drawZ_.begin(), drawZ_.end(), z);
    const size_t index = static_cast<size_t>(at - drawZ_.begin());
    drawZ_.insert(at, z);
    drawOrder_.insert(drawOrder_.begin() + static_cast<std::ptrdiff_t>(index), child);
    // Places from the insertion on have moved up by one; gaps have no child to tell.
    for (size_t i = index; i < drawOrder_.size(); ++i) {
        if (drawOrder_[i]) drawOrder_[i]->drawSlot_ = i;
    }
}

void Node::closeGapsNow() const {
    // Packs the lists in place, keeping their order, and rewrites the slots: {A, null, C} becomes
    // {A, C} and C's childSlot_ goes from 2 to 1. A child whose parent_ is no longer this node is
    // dropped like a gap, which lets a caller detach many children by clearing parent_ alone.
    size_t kept = 0;
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* child = children_[i].get();
        if (!child || child->parent_ != this) continue;
        child->childSlot_ = kept;
        if (kept != i) children_[kept] = std::move(children_[i]);
        ++kept;
    }
    // By now this list has let go of the dropped children, yet the loop below still reads
    // drawOrder_'s raw pointers. A caller that cleared parent_ must therefore hold those children
    // until this returns, as the snapshot in removeAllChildrenWithCleanup does.
    children_.resize(kept);
    kept = 0;
    for (size_t i = 0; i < drawOrder_.size(); ++i) {
        Node* child = drawOrder_[i];
        if (!child || child->parent_ != this) continue;
        child->drawSlot_ = kept;
        drawOrder_[kept] = child;
        drawZ_[kept] = drawZ_[i];
        ++kept;
    }
    drawOrder_.resize(kept);
    drawZ_.resize(kept);
    gaps_ = 0;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* node, bool cleanup) {
    // Hold the child: exit hooks may remove other children (or this one) meanwhile.
    RefPtr<Node> child(node);
    // Exit and cleanup run while the child is still linked, so its hooks can reach the parent.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // The hooks may have removed it already, or closed gaps (which moves its places).
    if (child->parent_ != this) return;
    child->parent_ = nullptr;
    reachGrown_ = true;  // not grown but smaller: measured again before it counts as showing
    // The places are emptied, not erased, so a visit() walking these lists keeps a valid index.
    // The entry in drawZ_ stays until the gaps are closed.
    drawOrder_[child->drawSlot_] = nullptr;
    children_[child->childSlot_] = nullptr;
    ++gaps_;
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    } else {
        log("Node::removeChildByTag: no child with tag %d", tag);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    if (children_.empty()) return;
    // Hooks first, on a snapshot (they may add or remove children); then one linear sweep, so
    // emptying a layer of thousands of children does not search for each one.
    closeGaps();
    std::vector<RefPtr<Node>> snapshot = children_;
    for (auto& child : snapshot) {
        // An earlier child's hook may have removed this one already.
        if (child->parent_ != this) continue;
        if (child->running_) child->onExit();
        if (cleanup) child->cleanup();
    }
    // Unlinking goes by the snapshot, so a child that a hook added meanwhile keeps its parent_ and
    // survives the sweep.
    for (auto& child : snapshot) {
        if (child->parent_ == this) child->parent_ = nullptr;
    }
    reachGrown_ = true;
    closeGapsNow();
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may hold the last reference, so this node may be gone when the call returns;
    // nothing here may touch it afterwards.
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& child : children_) {
        if (child && child->tag_ == tag) return child.get();
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const auto& child : children_) {
        if (child && child->name_ == name) return child.get();
    }
    return nullptr;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    // Its old place becomes a gap (children_ gets a matching one: both lists close together).
    closeGaps();
    drawOrder_.erase(drawOrder_.begin() + static_cast<std::ptrdiff_t>(child->drawSlot_));
    drawZ_.erase(drawZ_.begin() + static_cast<std::ptrdiff_t>(child->drawSlot_));
    // Needed because insertDrawn renumbers only from the new place on: when A of {A, B, C} moves
    // to the end, B and C must become 0 and 1 here. With the gaps closed there are no nulls to
    // skip.
    for (size_t i = child->drawSlot_; i < drawOrder_.size(); ++i) drawOrder_[i]->drawSlot_ = i;
    child->localZOrder_ = localZOrder;
    insertDrawn(child);
}

void Node::setLocalZOrder(int localZOrder) {
    if (parent_) {
        parent_->reorderChild(this, localZOrder);
    } else {
        // Without a parent the value is just stored; addChild(child) uses it later.
        localZOrder_ = localZOrder;
    }
}

// Nothing is left to sort, as insertDrawn puts each child in its place on arrival.
void Node::sortAllChildren() {}

// ---------------------------------------------------------------- identity

std::string Node::getClassName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    // The demangled buffer comes from malloc and belongs to the caller; the string has copied it
    // by now. Freeing null after a failure is allowed.
    std::free(demangled);
    const std::string prefix = "eng::";
    // Template arguments can carry the prefix too, so the search goes on past the first hit. It
    // resumes at the same place because the erase pulls the rest of the text there.
    for (size_t at = name.find(prefix); at != std::string::npos; at = name.find(prefix, at)) {
        name.erase(at, prefix.size());
    }
    return name;
}

// ---------------------------------------------------------------- geometry

void Node::setPosition(const Vec2& position) {
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    // The radius is measured from the anchor, so moving the anchor voids it. A negative value
    // makes reachRadius() measure again.
    reachRadius_ = -1.0f;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    reachRadius_ = -1.0f;
    reachKnown_ = false;  // its own box is part of its reach
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    reachRadius_ = -1.0f;
    markTransformDirty();
}

void Node::setRotation(float degreesClockwise) {
    // reachRadius_ stays valid here: turning about the anchor does not change how far the corners
    // are from it.
    rotation_ = degreesClockwise;
    markTransformDirty();
}

const Transform& Node::getNodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    float cs = 1.0f, sn = 0.0f;
    // Without rotation sn stays exactly 0, so exact tests for an unturned transform, such as those
    // in NineSliceSprite, can succeed.
    if (rotation_ != 0.0f) {
        float rad = degreesToRadians(rotation_);
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    // scale, then turn clockwise (y up), about the anchor; the anchor lands on the position.
    Transform t{cs * scaleX_, -sn * scaleX_, sn * scaleY_, cs * scaleY_, 0.0f, 0.0f};
    Vec2 anchor = getAnchorPointInPoints();
    Vec2 pivot = t.applyToVector(anchor);
    // Moves the scaled and turned anchor onto the position: size 100 by 50, middle anchor, scale 2
    // and position (200, 100) give anchor (50, 25), pivot (100, 50) and origin (100, 50). With
    // ignoreAnchor_ an unscaled, unturned node has its bottom-left corner on the position, while
    // scaling and turning still go about the anchor.
    Vec2 origin = ignoreAnchor_ ? position_ + anchor - pivot : position_ - pivot;
    t.tx = origin.x;
    t.ty = origin.y;
    transform_ = t;
    transformDirty_ = false;
    return transform_;
}

Transform Node::getNodeToWorldTransform() const {
    Transform t = getNodeToParentTransform();
    // Parents multiply from the left, so the node's own transform applies first and the root's
    // last, matching the product visit() passes down.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(Vec2::ZERO, contentSize_));
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // The AR conversions count from the anchor instead of the bottom-left corner: in a node of 100
    // by 50 with a middle anchor, (50, 25) becomes (0, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return convertToNodeSpaceAR(touch->getLocation());
}

// ---------------------------------------------------------------- colour and opacity

void Node::setColor(const Color3B& color) {
    color_ = color;
    // The parent's displayed colour already includes what cascades from above it, so one step up
    // is enough.
    Color3B parentColor = (parent_ && parent_->cascadeColor_) ? parent_->displayedColor_ : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    uint8_t parentOpacity = (parent_ && parent_->cascadeOpacity_) ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Channels multiply as ints and the division rounds down: 200 under 128 gives 25600 / 255 =
    // 100.
    displayedColor_ = Color3B(static_cast<uint8_t>(color_.r * parentColor.r / 255),
                              static_cast<uint8_t>(color_.g * parentColor.g / 255),
                              static_cast<uint8_t>(color_.b * parentColor.b / 255));
    // The walk down stops at a node that does not cascade, since its children do not depend on the
    // colour from above.
    if (cascadeColor_) {
        for (auto& child : children_) {
            if (child) child->updateDisplayedColor(displayedColor_);
        }
    }
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Half over half gives a quarter: 128 * 128 / 255 = 64.
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    if (cascadeOpacity_) {
        for (auto& child : children_) {
            if (child) child->updateDisplayedOpacity(displayedOpacity_);
        }
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColor_ == enabled) return;
    cascadeColor_ = enabled;
    // The children are refreshed directly because updateDisplayedColor() skips them once the flag
    // is off; white then gives them back their own colour.
    for (auto& child : children_) {
        if (child) child->updateDisplayedColor(enabled ? displayedColor_ : Color3B::WHITE);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacity_ == enabled) return;
    cascadeOpacity_ = enabled;
    for (auto& child : children_) {
        if (child) child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
    }
}

// ---------------------------------------------------------------- actions

Action* Node::runAction(const RefPtr<Action>& action) {
    if (!action) return nullptr;
    // An action started before the node enters is added paused; onEnter() lets it go through
    // resume().
    actionManager()->addAction(action, this, !running_ || paused_);
    return action.get();
}

void Node::stopAction(Action* action) {
    // An action whose original target is another node is left alone.
    if (action && action->getOriginalTarget() == this) actionManager()->removeAction(action);
}

void Node::stopAllActions() {
    actionManager()->removeAllActionsFromTarget(this);
}

void Node::stopActionByTag(int tag) {
    actionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    actionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return actionManager()->getNumberOfRunningActionsInTarget(this);
}

// ---------------------------------------------------------------- timers

void Node::scheduleUpdate() {
    // The lambda holds a plain pointer to this node; the destructor unschedules its callbacks so
    // that none outlives it.
    scheduler()->scheduleUpdate(this, [this](float dt) { update(dt); }, !running_ || paused_);
}

void Node::unscheduleUpdate() {
    scheduler()->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
    schedule(std::move(callback), 0.0f, Scheduler::kRepeatForever, 0.0f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::kRepeatForever, 0.0f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler()->schedule(std::move(callback), this, interval, repeat, delay, !running_ || paused_, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    scheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler()->isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAllCallbacks() {
    scheduler()->unscheduleAllForTarget(this);
}

void Node::pause() {
    // Remembered so that actions and timers added while paused start paused too. Children are not
    // touched here.
    paused_ = true;
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
    if (listenerCount_ > 0) eventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    paused_ = false;
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
    if (listenerCount_ > 0) eventDispatcher()->resumeEventListenersForTarget(this);
}

// ---------------------------------------------------------------- life cycle

void Node::onEnter() {
    // Set before the children enter and the hooks run, so that what they start on this node is not
    // added paused. The resume() that follows also lifts a pause() made before entering.
    running_ = true;
    resume();
    // A snapshot: an enter hook may add or remove siblings.
    closeGaps();
    if (children_.empty()) return;
    std::vector<RefPtr<Node>> snapshot = children_;
    for (auto& child : snapshot) {
        // A sibling's hook may have removed this child, or removed it and added it back; in the
        // second case insertChild has already entered it, and running_ prevents a second time.
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    closeGaps();
    if (children_.empty()) return;
    std::vector<RefPtr<Node>> snapshot = children_;
    for (auto& child : snapshot) {
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExit() {
    // Actions, timers and listeners are only paused, so a node taken out without cleanup can enter
    // again and go on; cleanup() is what drops them.
    pause();
    running_ = false;
    closeGaps();
    if (children_.empty()) return;
    std::vector<RefPtr<Node>> snapshot = children_;
    for (auto& child : snapshot) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
}

void Node::cleanup() {
    // Works on the whole subtree, whether or not the nodes are running.
    stopAllActions();
    unscheduleAllCallbacks();
    if (listenerCount_ > 0) eventDispatcher()->removeEventListenersForTarget(this);
    closeGaps();
    if (children_.empty()) return;
    std::vector<RefPtr<Node>> snapshot = children_;
    for (auto& child : snapshot) child->cleanup();
}

// ---------------------------------------------------------------- drawing

void Node::visit(Renderer& renderer, const Transform& parentToWorld) {
    if (!visible_) return;
    Transform world = parentToWorld * getNodeToParentTransform();
    closeGaps();
    // A node found off screen skips its whole subtree along with its own drawing.
    if (cullOffScreen_ && !reachesScreen(renderer, world)) return;
    // Index walk, re-checking the size and skipping gaps: a draw that changes the tree must not
    // crash the walk (a removed child stays alive until the frame ends).
    size_t i = 0;
    // Children with negative z are drawn first and so lie behind this node's own drawing. drawZ_
    // is sorted, so the first z of 0 or more ends this loop, and the second one carries on from
    // the same index.
    for (; i < drawOrder_.size() && drawZ_[i] < 0; ++i) {
        if (Node* child = drawOrder_[i]) child->visit(renderer, world);
    }
    draw(renderer, world);
    for (; i < drawOrder_.size(); ++i) {
        if (Node* child = drawOrder_[i]) child->visit(renderer, world);
    }
}

void Node::draw(Renderer&, const Transform&) {}

Rect Node::measureReach() const {
    Rect box(Vec2::ZERO, contentSize_);
    // Tells a real box from an empty one at the origin: without it a node of no size with a child
    // at (500, 500) would seem to reach from (0, 0).
    bool any = contentSize_.width > 0 || contentSize_.height > 0;
    for (const Node* child : drawOrder_) {
        if (!child || !child->visible_) continue;
        // Takes the child's own box in this node's space; deeper descendants are not looked at.
        Rect r = child->getBoundingBox();
        box = any ? box.unionWithRect(r) : r;
        any = true;
    }
    return box;
}

bool Node::reachesScreen(const Renderer& renderer, const Transform& world) {
    // A margin of a few points keeps the test on the safe side of rounding at the screen's edge.
    constexpr float kMargin = 4.0f;
    auto shows = [&] {
        return renderer.isOnScreen(world,
                                   Rect(reach_.getMinX() - kMargin, reach_.getMinY() - kMargin,
                                        reach_.size.width + 2 * kMargin, reach_.size.height + 2 * kMargin));
    };
    // The remembered box may be larger than the truth, so a miss is final and cheap, while a hit
    // counts only if nothing has changed since measuring. The box is in this node's own space, so
    // moving the node needs no new measuring.
    if (reachKnown_) {
        if (!shows()) return false;     // even the grown box is off screen
        if (!reachGrown_) return true;  // as measured
    }
    // Walks the children, so it is left for when the remembered box cannot settle the answer.
    reach_ = measureReach();
    reachKnown_ = true;
    reachGrown_ = false;
    return shows();
}

void Node::childReachChanged(const Node& child) {
    if (!reachKnown_) return;  // measured from scratch when next asked
    // Set even for a hidden child: the box may now be larger than what shows.
    reachGrown_ = true;
    if (!child.visible_) return;
    // The anchor's place in this node's space: the centre of the circle.
    const Vec2 centre =
        child.ignoreAnchor_ ? child.position_ + child.getAnchorPointInPoints() : child.position_;
    // A circle about the anchor holds the child at any rotation, so turning it needs no update.
    // Growing the box by the circle's square also avoids walking the siblings: centre (100, 50)
    // and radius 20 add a box from (80, 30), 40 by 40.
    const float r = child.reachRadius();
    reach_ = reach_.unionWithRect(Rect(centre.x - r, centre.y - r, 2 * r, 2 * r));
}

float Node::reachRadius() const {
    if (reachRadius_ >= 0.0f) return reachRadius_;
    const Vec2 anchor = getAnchorPointInPoints();
    // Compares squared distances from the anchor to the scaled corners, so one square root is
    // enough. Size 60 by 80 with a middle anchor and scale 1 has corners 30 and 40 away: 900 +
    // 1600 = 2500, root 50, kept as about 50.015.
    float farthest = 0.0f;
    for (float x : {-anchor.x, contentSize_.width - anchor.x}) {
        for (float y : {-anchor.y, contentSize_.height - anchor.y}) {
            const float dx = x * scaleX_, dy = y * scaleY_;
            farthest = std::max(farthest, dx * dx + dy * dy);
        }
    }
    // A hair more than the corners: the box measured from the turned corners rounds too.
    reachRadius_ = std::sqrt(farthest) * 1.0001f + 0.01f;
    return reachRadius_;
}

}  // namespace eng
