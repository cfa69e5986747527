#pragma once
// A window of viewSize onto a larger content node (the container) that a finger drags along
// one or both axes. The content offset is the container's position: (0, 0) shows the
// container's bottom-left corner at the view's bottom-left; the smallest offset,
// viewSize - content size, shows its top-right. Drawing is clipped to the view.
//
// The mouse wheel scrolls the view under the pointer (notches of kWheelStep design px; a
// horizontal view takes the plain wheel as well). A turn past either end of a bounceable view
// pulls it past that end and lets it spring back, as a released drag does.
//
// setContentSize sizes the container (the scrolled content); the view's own size, which is
// also this node's content size, is set with setViewSize.

#include "engine/core/EventListenerMouse.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/ui/ScrollViewDelegate.h"

namespace eng {

class ScrollView : public Layer {
public:
    enum class Direction { NONE = -1, HORIZONTAL = 0, VERTICAL = 1, BOTH = 2 };
    static constexpr float kWheelStep = 80.0f;  // design px per wheel notch

    // Without a container an empty node is made.
    static RefPtr<ScrollView> create(const Size& viewSize, const RefPtr<Node>& container = nullptr);
    virtual bool initWithViewSize(const Size& viewSize, const RefPtr<Node>& container = nullptr);

    // --- offset
    // Without bounce the offset is kept between the smallest and largest offsets.
    void setContentOffset(const Vec2& offset, bool animated = false);
    // Slides there over `seconds` (linear), telling the delegate every frame.
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    bool isAnimating() const { return animating_; }

    // --- sizes and content
    void setContentSize(const Size& size) override;
    Size getContainerSize() const;
    void setViewSize(const Size& size);
    Size getViewSize() const { return viewSize_; }
    Node* getContainer() const { return container_.get(); }
    void setContainer(const RefPtr<Node>& container);
    // Whether `node` (a descendant of the container) overlaps the view.
    bool isNodeVisible(Node* node) const;

    // --- behaviour
    Direction getDirection() const { return direction_; }
    virtual void setDirection(Direction direction) { direction_ = direction; }
    // Dragging past either end, then springing back when released.
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool clipping) { clipping_ = clipping; }
    bool isClippingToBounds() const { return clipping_; }
    // Off: the view claims no touch at all (neither drags nor taps reach it) and ignores the wheel.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchListener_ != nullptr; }
    bool isDragging() const { return dragging_; }
    bool isTouchMoved() const { return touchMoved_; }

    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    void visit(Renderer& renderer, const Transform& parentToWorld) override;

    // --- touches (the listener calls these; subclasses extend them)
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // A wheel turn over the view scrolls it and is kept from the views behind.
    virtual void onMouseScroll(EventMouse* event);

protected:
    ScrollView() = default;
    // The container moved; the table view lays out cells here. The base tells the delegate.
    virtual void onScrolled();
    // The view's rectangle in world (design) space.
    Rect getViewRect() const;

private:
    Vec2 clampOffset(const Vec2& offset) const;
    void moveContainer(const Vec2& offset);
    // Back inside the limits, sliding when animated.
    void relocateContainer(bool animated);
    void stopMotion();
    // Deceleration after a fling and offset animations advance once a frame while they last.
    void stepMotion(float dt);
    void updateMotionTimer();

    RefPtr<Node> container_;
    Size viewSize_;
    Direction direction_ = Direction::BOTH;
    bool bounceable_ = true;
    bool clipping_ = true;
    ScrollViewDelegate* delegate_ = nullptr;
    RefPtr<EventListenerTouchOneByOne> touchListener_;
    RefPtr<EventListenerMouse> wheelListener_;

    int touchId_ = -1;  // the finger that drags, -1 when none
    Vec2 touchPoint_;   // its last point in this node's space
    bool dragging_ = false;
    bool touchMoved_ = false;
    Vec2 scrollDistance_;  // last move, carried on as the fling's speed (per frame)

    bool decelerating_ = false;
    bool animating_ = false;
    Vec2 animationFrom_, animationTo_;
    float animationTime_ = 0.0f, animationDuration_ = 0.0f;
    bool motionScheduled_ = false;
};

}  // namespace eng
