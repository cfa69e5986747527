#pragma once
// Routes touches, keys, wheel turns and custom events to listeners. Touches go front-most first (the node
// drawn last hears first); a listener that claims a touch in began gets its moved/ended/
// cancelled, and with swallowing no listener after it sees that touch. Listeners of nodes that
// are paused, invisible (or under an invisible parent) or outside the running scene hear nothing.
// Listeners added or removed while an event is being dispatched take effect after it.
//
// Keys can stand in for fingers on a one-mouse desktop: bindKeyToTouch makes holding a key a
// touch held at a design-space point; bindKeysToDrag makes four keys drag a touch around a
// centre. Both feed virtual touches through the same dispatch as real ones.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventListener.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerMouse.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Touch.h"

namespace eng {

class Node;

class EventDispatcher {
public:
    // Touch ids from this value up are the key-bound virtual touches.
    static constexpr int kFirstVirtualTouchId = 1000;

    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // --- listeners
    void addEventListenerWithSceneGraphPriority(const RefPtr<EventListener>& listener, Node* node);
    // priority must not be 0: below 0 hears before every node, above 0 after them.
    void addEventListenerWithFixedPriority(const RefPtr<EventListener>& listener, int fixedPriority);
    // A fixed-priority (1) listener for the custom events of that name.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    size_t getListenerCount() const;

    // --- events
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);
    void dispatchEvent(EventCustom* event);

    // --- input from the backend (design-space points; ids are the platform's finger ids)
    void handleTouchBegan(int id, const Vec2& location);
    void handleTouchMoved(int id, const Vec2& location);
    void handleTouchEnded(int id, const Vec2& location);
    void handleTouchCancelled(int id);
    // Cancels every touch that is down and forgets held keys (the app went to the background).
    void cancelAllTouches();
    // Key repeats (a press of a key already down) are ignored.
    void handleKeyPressed(KeyCode key);
    void handleKeyReleased(KeyCode key);
    bool isKeyDown(KeyCode key) const;
    // A wheel turn at a design-space point, in notches (+y away from the player, +x right).
    void handleMouseWheel(const Vec2& location, const Vec2& scroll);
    // A file dropped onto the window: dispatched as the custom event kFileDroppedEvent, whose
    // data is the path as a std::string*.
    static constexpr const char* kFileDroppedEvent = "eng.fileDropped";
    void handleFileDropped(const std::string& path);
    // Touches currently down (real and virtual).
    size_t getActiveTouchCount() const { return touches_.size(); }

    // --- keys standing in for touches
    // Holding the key is a touch held at designPoint.
    void bindKeyToTouch(KeyCode key, const Vec2& designPoint);
    // While any of the keys is down, a touch is down at centre and sits at centre + dir * radius,
    // dir being the unit sum of the held directions (up +y). Calls with the same centre and
    // radius share one touch, so arrows and WASD steer the same stick.
    void bindKeysToDrag(KeyCode up, KeyCode down, KeyCode left, KeyCode right, const Vec2& centre,
                        float radius);
    void clearKeyBindings();

private:
    struct ActiveTouch {
        int id;
        RefPtr<Touch> touch;
    };
    struct KeyTouchBinding {
        KeyCode key;
        Vec2 point;
        int touchId;
    };
    struct DragKey {
        KeyCode key;
        Vec2 direction;
    };
    struct DragBinding {
        Vec2 centre;
        float radius;
        int touchId;
        std::vector<DragKey> keys;
        bool down = false;
    };

    void addListener(const RefPtr<EventListener>& listener);
    // The eligible listeners of one kind, front-most first (fixed < 0, nodes, fixed > 0);
    // with eventName, only the custom listeners of that name.
    std::vector<EventListener*>& collectListeners(EventListener::Type type,
                                                  const std::string* eventName = nullptr);
    void stampSceneGraph();
    bool isNodeStamped(const Node* node) const;
    static bool isNodeLive(const Node* node);
    bool isListenerEligible(const EventListener* listener, bool needStamp) const;
    void beginDispatch() { ++dispatchDepth_; }
    void endDispatch();
    void dispatchKey(KeyCode key, bool pressed);
    void dispatchTouchBegan(Touch* touch);
    // The claimers of the touch hear moved/ended/cancelled; on ended/cancelled they release it.
    void dispatchToClaimers(Touch* touch, int phase);
    ActiveTouch* findTouch(int id);
    void removeTouch(int id);
    void updateDragBinding(DragBinding& binding);
    void updateDragsWithKey(KeyCode key);
    void stampNode(Node* node, unsigned& order);
    template <class Fn>
    void forEachListenerOf(Node* node, bool recursive, Fn fn);
    void detach(EventListener* listener);

    std::vector<RefPtr<EventListener>> listeners_;
    std::vector<RefPtr<EventListener>> added_;  // waiting for the current dispatch to end
    // Ordered listeners of the dispatch at each nesting depth (a handler may dispatch again);
    // kept between dispatches so that ordering allocates nothing.
    std::deque<std::vector<EventListener*>> ordered_;  // deque: growing keeps references
    std::vector<ActiveTouch> touches_;
    std::vector<KeyCode> keysDown_;
    std::vector<KeyTouchBinding> keyTouches_;
    std::vector<DragBinding> drags_;
    int dispatchDepth_ = 0;
    bool removedDuringDispatch_ = false;
    unsigned nextSerial_ = 1;
    int nextVirtualTouchId_ = kFirstVirtualTouchId;
    unsigned stamp_ = 0;
};

}  // namespace eng
