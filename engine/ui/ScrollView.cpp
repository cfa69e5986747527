// ScrollView: dragging, the fling's deceleration, springing back past the ends, animated
// offsets, and clipping the drawing to the view.

#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/ClipScope.h"

namespace eng {
namespace {

// Scrolls by moving a container node under a fixed view, so the offset is read back from the
// container's position. Touches, the wheel and the offset setters all end in moveContainer, whose
// onScrolled call lets subclasses and the delegate follow. The finger's last move stays in
// scrollDistance_; after release stepMotion carries it on and, if the content has to go back,
// hands over to a timed slide. Code that changes decelerating_ or animating_ must call
// updateMotionTimer afterwards, or the per-frame step is not started or stopped. A container must
// be in place before offsets are used, as they read it unchecked.
constexpr float kMoveThreshold = 10.0f;    // design px a finger may wiggle and still tap
constexpr float kDecelerateRate = 0.95f;   // fling speed kept per 1/60 s
// Both axes must be this slow for a fling to end. A release at 20 px per frame takes 59 frames,
// about a second, to get there at 0.95 per frame.
constexpr float kStopSpeed = 1.0f;         // design px per 1/60 s
constexpr float kBounceDuration = 0.15f;   // seconds to spring back
constexpr float kBounceInsetRatio = 0.2f;  // a fling may overshoot by this much of the view
const char* kMotionKey = "ScrollView.motion";

}  // namespace

RefPtr<ScrollView> ScrollView::create(const Size& viewSize, const RefPtr<Node>& container) {
    RefPtr<ScrollView> view(new ScrollView());
    if (!view->initWithViewSize(viewSize, container)) return nullptr;
    return view;
}

bool ScrollView::initWithViewSize(const Size& viewSize, const RefPtr<Node>& container) {
    if (!Layer::init()) return false;
    setViewSize(viewSize);
    // The offset methods dereference the container without a check, so one is put in place even
    // when the caller gave none.
    setContainer(container ? container : Node::create());
    setTouchEnabled(true);
    return true;
}

// ---- sizes and content

void ScrollView::setViewSize(const Size& size) {
    viewSize_ = size;
    // Calls the Node version explicitly, because this class's own setContentSize resizes the
    // container. The offset is left as it was, even if the new size changes its limits.
    Node::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
    // With no container yet the size is dropped, not remembered for later.
    if (container_) container_->setContentSize(size);
}

Size ScrollView::getContainerSize() const {
    return container_ ? container_->getContentSize() : Size::ZERO;
}

void ScrollView::setContainer(const RefPtr<Node>& container) {
    // Null is ignored, so a container once set can be replaced but not taken away.
    if (!container || container == container_) return;
    if (container_) removeChild(container_.get());
    container_ = container;
    container_->setIgnoreAnchorPointForPosition(false);
    // With the anchor at the bottom-left corner the container's position is the offset itself;
    // another anchor would shift the limits. The new container's position is kept and becomes the
    // current offset.
    container_->setAnchorPoint(Vec2::ZERO);
    addChild(container_);
}

Rect ScrollView::getViewRect() const {
    return getNodeToWorldTransform().applyToRect(Rect(0, 0, viewSize_.width, viewSize_.height));
}

// Compares the two rectangles in world space, so scaling and offsets of nodes in between count. A
// node that is hidden with its visible flag can still give true.
bool ScrollView::isNodeVisible(Node* node) const {
    if (!node) return false;
    Size size = node->getContentSize();
    Rect rect = node->getNodeToWorldTransform().applyToRect(Rect(0, 0, size.width, size.height));
    return getViewRect().intersectsRect(rect);
}

// ---- offset

Vec2 ScrollView::getContentOffset() const {
    return container_->getPosition();
}

Vec2 ScrollView::maxContainerOffset() const {
    return Vec2::ZERO;
}

// Uses the scaled content size: a view 300 wide over content 1000 wide at scale 0.5 gives 300 -
// 500 = -200. Content smaller than the view gives a positive value, above maxContainerOffset.
Vec2 ScrollView::minContainerOffset() const {
    Size content = container_->getContentSize();
    return Vec2(viewSize_.width - content.width * container_->getScaleX(),
                viewSize_.height - content.height * container_->getScaleY());
}

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    // Content smaller than the view rests at the view's left and top edges.
    Vec2 low = minContainerOffset(), high = maxContainerOffset();
    // The order of min and max differs on purpose between the axes. When the content is small and
    // low exceeds high, x ends at high and y at low: content 200 high in a view of 300 has low.y =
    // 100, which puts its top at 300.
    return Vec2(std::min(std::max(offset.x, low.x), high.x), std::max(std::min(offset.y, high.y), low.y));
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    // Cleared before the move, so a slide that the delegate starts from scrollViewDidScroll
    // survives this call.
    animating_ = false;
    moveContainer(bounceable_ ? offset : clampOffset(offset));
    updateMotionTimer();
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    Vec2 target = bounceable_ ? offset : clampOffset(offset);
    // Keeps zero out of animationDuration_, which stepMotion divides by.
    if (seconds <= 0.0f) {
        setContentOffset(target, false);
        return;
    }
    animating_ = true;
    // Starts from the present position, so a new slide that replaces a running one does not jump.
    animationFrom_ = getContentOffset();
    animationTo_ = target;
    animationTime_ = 0.0f;
    animationDuration_ = seconds;
    updateMotionTimer();
}

void ScrollView::moveContainer(const Vec2& offset) {
    container_->setPosition(offset);
    onScrolled();
}

void ScrollView::onScrolled() {
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

// Does nothing while the offset is within its limits, so callers need not check first.
void ScrollView::relocateContainer(bool animated) {
    Vec2 inside = clampOffset(getContentOffset());
    if (inside != getContentOffset()) setContentOffset(inside, animated);
}

// ---- motion

void ScrollView::stopMotion() {
    decelerating_ = false;
    animating_ = false;
    updateMotionTimer();
}

// Compares what is needed with what is scheduled, so repeated calls neither schedule the step
// twice nor remove it twice.
void ScrollView::updateMotionTimer() {
    bool needed = decelerating_ || animating_;
    if (needed == motionScheduled_) return;
    motionScheduled_ = needed;
    if (needed) {
        schedule([this](float dt) { stepMotion(dt); }, kMotionKey);
    } else {
        unschedule(kMotionKey);
    }
}

void ScrollView::stepMotion(float dt) {
    float frames = dt * 60.0f;
    if (decelerating_ && !dragging_) {
        // The exponent makes the slowdown independent of the frame rate: at 30 fps frames is 2,
        // the speed is multiplied by 0.9025 and two frames' distance is covered.
        scrollDistance_ *= std::pow(kDecelerateRate, frames);
        Vec2 next = getContentOffset() + scrollDistance_ * frames;
        moveContainer(bounceable_ ? next : clampOffset(next));
        Vec2 low = minContainerOffset(), high = maxContainerOffset();
        if (bounceable_) {
            // A bounceable view lets the fling run on a little: 100 px past the end for a view 500
            // high.
            Vec2 inset(viewSize_.width * kBounceInsetRatio, viewSize_.height * kBounceInsetRatio);
            low -= inset;
            high += inset;
        }
        Vec2 at = getContentOffset();
        bool slow = std::fabs(scrollDistance_.x) <= kStopSpeed && std::fabs(scrollDistance_.y) <= kStopSpeed;
        // An axis without speed is left out. Otherwise a vertical fling without bounce would stop
        // at once, since its x rests exactly on a limit.
        bool pastX = scrollDistance_.x != 0.0f && (at.x >= high.x || at.x <= low.x);
        bool pastY = scrollDistance_.y != 0.0f && (at.y >= high.y || at.y <= low.y);
        if (slow || pastX || pastY) {
            decelerating_ = false;
            // This may set animating_, in which case the block below takes the slide's first step
            // in this same frame.
            relocateContainer(true);
        }
    } else {
        decelerating_ = false;
    }
    if (animating_) {
        animationTime_ += dt;
        float t = std::min(1.0f, animationTime_ / animationDuration_);
        // Cleared before the last move, so the delegate sees isAnimating() as false there and can
        // start another slide that is not cancelled.
        if (t >= 1.0f) animating_ = false;
        // Goes straight to moveContainer; setContentOffset would clear animating_ and end the
        // slide after one step.
        moveContainer(animationFrom_ + (animationTo_ - animationFrom_) * t);
    }
    updateMotionTimer();
}

// ---- touches

void ScrollView::setTouchEnabled(bool enabled) {
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!enabled) {
        if (touchListener_) dispatcher->removeEventListener(touchListener_.get());
        if (wheelListener_) dispatcher->removeEventListener(wheelListener_.get());
        touchListener_ = nullptr;
        wheelListener_ = nullptr;
        dragging_ = touchMoved_ = false;
        // Frees the finger slot. With an old id left here, onTouchBegan would refuse touches after
        // the view is enabled again.
        touchId_ = -1;
        return;
    }
    if (touchListener_) return;
    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touchListener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touchListener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    touchListener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener_, this);
    wheelListener_ = EventListenerMouse::create();
    wheelListener_->onMouseScroll = [this](EventMouse* e) { onMouseScroll(e); };
    dispatcher->addEventListenerWithSceneGraphPriority(wheelListener_, this);
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    // One finger at a time: a second one is refused while the first is held.
    if (!isVisible() || touchId_ != -1) return false;
    if (!getViewRect().containsPoint(touch->getLocation())) return false;
    touchId_ = touch->getID();
    touchPoint_ = convertTouchToNodeSpace(touch);
    dragging_ = true;
    touchMoved_ = false;
    scrollDistance_ = Vec2::ZERO;
    // A finger put down catches a running fling or slide.
    stopMotion();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (touch->getID() != touchId_) return;
    Vec2 point = convertTouchToNodeSpace(touch);
    Vec2 move = point - touchPoint_;
    float distance = direction_ == Direction::VERTICAL     ? move.y
                     : direction_ == Direction::HORIZONTAL ? move.x
                                                           : move.length();
    // touchPoint_ stays at the starting point until the threshold is passed, so small steps add
    // up: 4 px and then 7 px the same way make 11 and start the drag. Only movement along the
    // scroll direction counts in a one-axis view.
    if (!touchMoved_ && std::fabs(distance) < kMoveThreshold) return;
    // The drag starts from here, so content does not jump by the threshold.
    if (!touchMoved_) move = Vec2::ZERO;
    touchPoint_ = point;
    touchMoved_ = true;
    switch (direction_) {
        case Direction::VERTICAL:
            move.x = 0.0f;
            break;
        case Direction::HORIZONTAL:
            move.y = 0.0f;
            break;
        case Direction::NONE:
            // The content stays put, but touchMoved_ is already set, so the gesture no longer
            // counts as a tap.
            move = Vec2::ZERO;
            break;
        case Direction::BOTH:
            break;
    }
    scrollDistance_ = move;
    setContentOffset(getContentOffset() + move);
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (touch->getID() != touchId_) return;
    if (touchMoved_) {
        // Also set when the finger had no speed left: the first step then finds the fling slow,
        // ends it and slides content that was pulled past an end back.
        decelerating_ = true;
        updateMotionTimer();
    }
    touchId_ = -1;
    dragging_ = false;
    touchMoved_ = false;
}

void ScrollView::onTouchCancelled(Touch* touch, Event*) {
    if (touch->getID() != touchId_) return;
    touchId_ = -1;
    dragging_ = false;
    touchMoved_ = false;
    // A drag cut short must not leave the content past its end.
    relocateContainer(true);
}

void ScrollView::onMouseScroll(EventMouse* event) {
    if (!isVisible() || !getViewRect().containsPoint(event->getLocation())) return;
    // Done before the checks below, so the turn is used up even when a finger holds the content or
    // the direction is NONE.
    event->stopPropagation();
    if (dragging_) return;  // the finger holds the content
    Vec2 scroll = event->getScroll();
    Vec2 move;
    switch (direction_) {
        case Direction::VERTICAL:
            move.y = -scroll.y;
            break;
        case Direction::HORIZONTAL:
            // The plain wheel turned towards the player goes on to the right.
            move.x = scroll.x != 0.0f ? -scroll.x : scroll.y;
            break;
        case Direction::BOTH:
            move = Vec2(-scroll.x, -scroll.y);
            break;
        case Direction::NONE:
            return;
    }
    stopMotion();
    // Starts from the limit if the content is still springing back, so quick turns at an end do
    // not add up: each notch there pulls 80 px, not 80 and then 160.
    Vec2 inside = clampOffset(getContentOffset());
    Vec2 target = inside + move * kWheelStep;
    if (!bounceable_ || clampOffset(target) == target) {
        setContentOffset(clampOffset(target));
        return;
    }
    // Past an end: show the pull, then spring back.
    moveContainer(target);
    relocateContainer(true);
}

// ---- drawing

void ScrollView::visit(Renderer& renderer, const Transform& parentToWorld) {
    if (!isVisible()) return;
    if (!clipping_) {
        Layer::visit(renderer, parentToWorld);
        return;
    }
    Transform world = parentToWorld * getNodeToParentTransform();
    ClipScope clip(renderer, world.applyToRect(Rect(0, 0, viewSize_.width, viewSize_.height)));
    // With nothing left of the clip rectangle, the whole subtree is skipped. Layer::visit takes
    // the parent's transform, as in the unclipped case, not the world one computed for the clip.
    if (!clip.isEmpty()) Layer::visit(renderer, parentToWorld);
}

}  // namespace eng
