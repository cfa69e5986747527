// EventDispatcher: listener registry, ordering by drawing order, touch claiming and
// swallowing, keys, wheel turns, custom events, and keys that stand in for touches.

#include "engine/scene/EventDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/EventKeyboard.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {
enum Phase { kMoved, kEnded, kCancelled };

// Fixed below zero, then nodes front-most first, then fixed above zero; ties by registration.
bool hearsBefore(const EventListener* a, const EventListener* b) {
    // Only the group is compared here: priority -5 gives 0, a node listener 1, priority 3 gives 2.
    // Within one group the function answers false both ways, and the comparator in
    // collectListeners settles the order.
    auto group = [](const EventListener* l) {
        if (l->getAssociatedNode()) return 1;
        return l->getFixedPriority() < 0 ? 0 : 2;
    };
    int ga = group(a), gb = group(b);
    if (ga != gb) return ga < gb;
    return false;
}
}  // namespace

EventDispatcher::EventDispatcher() {
    listeners_.reserve(64);
    touches_.reserve(8);
    // One list per nesting depth, so a handler that dispatches another event does not overwrite
    // the list the outer loop is walking.
    ordered_.resize(4);
    for (auto& list : ordered_) list.reserve(64);
}

EventDispatcher::~EventDispatcher() = default;

// ---------------------------------------------------------------- registry

void EventDispatcher::addListener(const RefPtr<EventListener>& listener) {
    // During a dispatch a new listener waits in added_ until endDispatch(), because growing
    // listeners_ under a running loop would break it. It therefore does not hear the event being
    // dispatched.
    listener->registered_ = true;
    listener->paused_ = false;
    listener->serial_ = nextSerial_++;
    // The count lets stampNode and forEachListenerOf pass over nodes without listeners; it has to
    // match the registered listeners exactly, so detach() lowers it again.
    if (listener->node_) ++listener->node_->listenerCount_;
    // Removed and added back during one dispatch: it never left listeners_.
    if (dispatchDepth_ > 0 && std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
        return;
    (dispatchDepth_ > 0 ? added_ : listeners_).push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(const RefPtr<EventListener>& listener,
                                                             Node* node) {
    if (!listener || !node) return;
    if (listener->registered_) {
        log("EventDispatcher: listener added twice; create one listener per registration");
        return;
    }
    // Set before addListener(), which raises the count through node_.
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    addListener(listener);
    // Has to follow addListener(), which clears paused_.
    if (node->isPaused()) listener->paused_ = true;
}

void EventDispatcher::addEventListenerWithFixedPriority(const RefPtr<EventListener>& listener,
                                                        int fixedPriority) {
    if (!listener) return;
    if (listener->registered_) {
        log("EventDispatcher: listener added twice; create one listener per registration");
        return;
    }
    if (fixedPriority == 0) {
        log("EventDispatcher: fixed priority 0 is reserved for nodes; using 1");
        fixedPriority = 1;
    }
    // A null node_ is what marks a listener as fixed-priority in sorting and in the eligibility
    // test.
    listener->node_ = nullptr;
    listener->fixedPriority_ = fixedPriority;
    addListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    RefPtr<EventListenerCustom> listener = EventListenerCustom::create(eventName, std::move(callback));
    addEventListenerWithFixedPriority(listener, 1);
    // The pointer is borrowed: the registry holds the reference, so it should not be used once the
    // listener has been removed. With priority 1 it hears after all node listeners.
    return listener.get();
}

// Undoes what addListener() set up, without touching the lists. The count goes down before node_
// is cleared, and claims are dropped so that a later move or end no longer finds this listener.
void EventDispatcher::detach(EventListener* listener) {
    listener->registered_ = false;
    if (listener->node_) --listener->node_->listenerCount_;
    listener->node_ = nullptr;
    if (listener->type_ == EventListener::Type::TOUCH_ONE_BY_ONE) {
        static_cast<EventListenerTouchOneByOne*>(listener)->claimed_.clear();
    }
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    // The lists may hold the last reference: keep it until the bookkeeping is done.
    RefPtr<EventListener> keep(listener);
    detach(listener);
    // A dispatch may be walking listeners_, so the entry stays there, skipped as unregistered,
    // until the outermost endDispatch() sweeps it out.
    if (dispatchDepth_ > 0) {
        removedDuringDispatch_ = true;
        return;
    }
    auto drop = [listener](std::vector<RefPtr<EventListener>>& list) {
        list.erase(std::remove(list.begin(), list.end(), listener), list.end());
    };
    drop(listeners_);
    drop(added_);
}

template <class Fn>
void EventDispatcher::forEachListenerOf(Node* node, bool recursive, Fn fn) {
    if (!node) return;
    // Skips scanning both lists for a node that has no listeners, which matters when a whole
    // subtree is walked.
    if (node->listenerCount_ > 0) {
        // Collect first: fn may remove listeners from the lists.
        std::vector<EventListener*> found;
        for (auto* list : {&listeners_, &added_}) {
            for (auto& l : *list) {
                if (l->registered_ && l->node_ == node) found.push_back(l.get());
            }
        }
        for (EventListener* l : found) fn(l);
    }
    if (recursive) {
        for (auto& child : node->getChildren()) forEachListenerOf(child.get(), true, fn);
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    forEachListenerOf(node, recursive, [this](EventListener* l) { removeEventListener(l); });
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    // Gathered first because outside a dispatch removeEventListener() erases from the very lists
    // walked here.
    std::vector<EventListener*> found;
    for (auto* list : {&listeners_, &added_}) {
        for (auto& l : *list) {
            if (l->registered_ && l->type_ == EventListener::Type::CUSTOM &&
                static_cast<EventListenerCustom*>(l.get())->getEventName() == eventName)
                found.push_back(l.get());
        }
    }
    for (EventListener* l : found) removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> found;
    // added_ is included so that listeners registered during the current dispatch go as well.
    for (auto* list : {&listeners_, &added_}) {
        for (auto& l : *list) {
            if (l->registered_) found.push_back(l.get());
        }
    }
    for (EventListener* l : found) removeEventListener(l);
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    // Pausing only sets a flag: registration and claims stay. If a claimed touch ends meanwhile,
    // the claim is released without a callback.
    forEachListenerOf(node, recursive, [](EventListener* l) { l->paused_ = true; });
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    forEachListenerOf(node, recursive, [](EventListener* l) { l->paused_ = false; });
}

size_t EventDispatcher::getListenerCount() const {
    size_t n = 0;
    for (auto* list : {&listeners_, &added_}) {
        // Listeners removed during a dispatch still sit in the list, so only registered ones are
        // counted.
        for (auto& l : *list) n += l->registered_ ? 1 : 0;
    }
    return n;
}

void EventDispatcher::endDispatch() {
    // Only the outermost dispatch edits the lists; a nested one returns here and leaves the outer
    // loops' lists as they are.
    if (--dispatchDepth_ > 0) return;
    if (removedDuringDispatch_) {
        removedDuringDispatch_ = false;
        listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                        [](const RefPtr<EventListener>& l) { return !l->registered_; }),
                         listeners_.end());
    }
    for (auto& l : added_) {
        // A listener added and removed again within the same dispatch is dropped without ever
        // joining.
        if (l->registered_) listeners_.push_back(std::move(l));
    }
    added_.clear();
}

// ---------------------------------------------------------------- ordering

void EventDispatcher::stampNode(Node* node, unsigned& order) {
    if (!node->isVisible()) return;  // nothing under an invisible node hears
    // Numbers nodes in the order they are drawn: children with negative z first, then the node
    // itself, then the other children. With listeners on a node and on its children at z -1 and 2,
    // the child behind gets 0, the node 1 and the child in front 2. The highest number is
    // therefore front-most.
    const auto& children = node->getChildrenInDrawingOrder();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) stampNode(children[i], order);
    if (node->listenerCount_ > 0) {
        node->eventStamp_ = stamp_;
        node->eventOrder_ = order++;
    }
    for (; i < children.size(); ++i) stampNode(children[i], order);
}

void EventDispatcher::stampSceneGraph() {
    // A new stamp value makes all earlier marks stale at once, so no node has to be cleared.
    ++stamp_;
    unsigned order = 0;
    // Nodes outside the running scene get no stamp and are not collected; with no scene at all,
    // only fixed-priority listeners hear.
    if (Scene* scene = Director::getInstance()->getRunningScene()) stampNode(scene, order);
}

bool EventDispatcher::isNodeStamped(const Node* node) const {
    // Visibility needs no test here, since stampNode() does not reach nodes under an invisible
    // one.
    return node->eventStamp_ == stamp_ && node->isRunning() && !node->isPaused();
}

// The slower check, used once handlers have run: one of them may have hidden an ancestor after the
// stamps were made, so the parents are walked again.
bool EventDispatcher::isNodeLive(const Node* node) {
    if (!node->isRunning() || node->isPaused()) return false;
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

// needStamp is true while collecting, right after stamping, and false just before a callback.
// Fixed-priority listeners have no node and depend on their own flags alone.
bool EventDispatcher::isListenerEligible(const EventListener* listener, bool needStamp) const {
    if (!listener->registered_ || !listener->enabled_ || listener->paused_) return false;
    if (!listener->node_) return true;
    return needStamp ? isNodeStamped(listener->node_) : isNodeLive(listener->node_);
}

std::vector<EventListener*>& EventDispatcher::collectListeners(EventListener::Type type,
                                                               const std::string* eventName) {
    // The returned list belongs to this depth and is reused by the next dispatch at the same
    // depth, so it must not be kept after endDispatch().
    size_t depth = static_cast<size_t>(dispatchDepth_);
    if (ordered_.size() <= depth) ordered_.resize(depth + 1);
    std::vector<EventListener*>& out = ordered_[depth];
    out.clear();
    for (auto& l : listeners_) {
        if (l->type_ != type || !isListenerEligible(l.get(), true)) continue;
        if (eventName && static_cast<EventListenerCustom*>(l.get())->getEventName() != *eventName) continue;
        out.push_back(l.get());
    }
    // Of nodes numbered 3 and 7, the one with 7 hears first. Listeners on the same node both have
    // priority 0 and fall through to the serial, so the earlier registration wins. Serials differ,
    // which makes the order the same on each run although std::sort is not stable.
    std::sort(out.begin(), out.end(), [](const EventListener* a, const EventListener* b) {
        if (hearsBefore(a, b)) return true;
        if (hearsBefore(b, a)) return false;
        if (a->node_ && b->node_ && a->node_->eventOrder_ != b->node_->eventOrder_)
            return a->node_->eventOrder_ > b->node_->eventOrder_;  // drawn later hears first
        if (a->fixedPriority_ != b->fixedPriority_) return a->fixedPriority_ < b->fixedPriority_;
        return a->serial_ < b->serial_;
    });
    return out;
}

// ---------------------------------------------------------------- touches

EventDispatcher::ActiveTouch* EventDispatcher::findTouch(int id) {
    for (auto& t : touches_) {
        // The pointer leads into touches_ and holds only until that list changes, so callers take
        // their own reference to the touch before dispatching.
        if (t.id == id) return &t;
    }
    return nullptr;
}

void EventDispatcher::removeTouch(int id) {
    touches_.erase(
        std::remove_if(touches_.begin(), touches_.end(), [id](const ActiveTouch& t) { return t.id == id; }),
        touches_.end());
}

void EventDispatcher::handleTouchBegan(int id, const Vec2& location) {
    RefFreeScope scope;
    if (findTouch(id)) handleTouchCancelled(id);  // a lost "up": the old stream ends first
    RefPtr<Touch> touch(new Touch());
    touch->setTouchInfo(id, location);
    // Recorded before the dispatch, so a handler that cancels all touches also reaches this one.
    touches_.push_back({id, touch});
    dispatchTouchBegan(touch.get());
}

void EventDispatcher::handleTouchMoved(int id, const Vec2& location) {
    RefFreeScope scope;
    ActiveTouch* active = findTouch(id);
    // Moves for an id that never began, or was already cancelled, are ignored.
    if (!active) return;
    RefPtr<Touch> touch = active->touch;
    touch->moveTo(location);
    dispatchToClaimers(touch.get(), kMoved);
}

void EventDispatcher::handleTouchEnded(int id, const Vec2& location) {
    RefFreeScope scope;
    ActiveTouch* active = findTouch(id);
    if (!active) return;
    RefPtr<Touch> touch = active->touch;
    if (touch->getLocation() != location) touch->moveTo(location);
    // Removed before the handlers run, so a handler may begin a new touch with the same id, and
    // cancelAllTouches() called from one does not report this touch a second time.
    removeTouch(id);
    dispatchToClaimers(touch.get(), kEnded);
}

void EventDispatcher::handleTouchCancelled(int id) {
    RefFreeScope scope;
    ActiveTouch* active = findTouch(id);
    if (!active) return;
    RefPtr<Touch> touch = active->touch;
    removeTouch(id);
    dispatchToClaimers(touch.get(), kCancelled);
}

void EventDispatcher::cancelAllTouches() {
    while (!touches_.empty()) handleTouchCancelled(touches_.back().id);
    // If down stayed true, the next key press would take the move branch in updateDragBinding(),
    // find no touch and do nothing.
    for (auto& drag : drags_) drag.down = false;
    // Their releases may never come (focus went elsewhere).
    keysDown_.clear();
}

void EventDispatcher::dispatchTouchBegan(Touch* touch) {
    // Positions are not tested here: stamping settles who is visible and in what order, and each
    // listener decides by its return value whether the touch is its own.
    stampSceneGraph();
    beginDispatch();
    Event event(Event::Type::TOUCH);
    for (EventListener* l : collectListeners(EventListener::Type::TOUCH_ONE_BY_ONE)) {
        // An earlier handler may have removed, paused or hidden this one.
        if (!isListenerEligible(l, false)) continue;
        auto* listener = static_cast<EventListenerTouchOneByOne*>(l);
        if (!listener->onTouchBegan) continue;
        event.setCurrentTarget(listener->node_);
        bool claimed = listener->onTouchBegan(touch, &event);
        // A handler may remove its own listener and still return true; claiming then would leave a
        // claim on an unregistered listener.
        if (claimed && listener->registered_) listener->claim(touch->getID());
        // A claim without swallowing lets the search go on, so several listeners can claim one
        // touch. A swallowing claim ends it, and so does stopping the event even when nobody
        // claimed.
        if ((claimed && listener->swallowTouches_) || event.isStopped()) break;
    }
    endDispatch();
}

// Moves, ends and cancels go only to the listeners that claimed the touch when it began, in the
// order of listeners_ rather than by drawing order, so no stamping is needed.
void EventDispatcher::dispatchToClaimers(Touch* touch, int phase) {
    beginDispatch();
    Event event(Event::Type::TOUCH);
    int id = touch->getID();
    // Claimers are found regardless of eligibility, so that an end always releases the claim.
    size_t depth = static_cast<size_t>(dispatchDepth_);
    if (ordered_.size() <= depth) ordered_.resize(depth + 1);
    std::vector<EventListener*>& claimers = ordered_[depth];
    claimers.clear();
    for (auto& l : listeners_) {
        if (l->registered_ && l->type_ == EventListener::Type::TOUCH_ONE_BY_ONE &&
            static_cast<EventListenerTouchOneByOne*>(l.get())->hasClaimed(id))
            claimers.push_back(l.get());
    }
    for (EventListener* l : claimers) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(l);
        // An earlier handler in this loop may have removed this listener, which clears its claims.
        if (!listener->hasClaimed(id)) continue;
        // Released before the eligibility test and the callback: a listener that is hidden or
        // paused by now gets no callback, yet does not keep the claim for a later touch with the
        // same id.
        if (phase != kMoved) listener->unclaim(id);
        if (!isListenerEligible(listener, false)) continue;
        event.setCurrentTarget(listener->node_);
        // Clears a stop left by the previous claimer. The loop never breaks on a stop, so one
        // claimer cannot keep the end of a touch from the others.
        event.resetPropagation();
        if (phase == kMoved && listener->onTouchMoved) listener->onTouchMoved(touch, &event);
        if (phase == kEnded && listener->onTouchEnded) listener->onTouchEnded(touch, &event);
        if (phase == kCancelled && listener->onTouchCancelled) listener->onTouchCancelled(touch, &event);
    }
    endDispatch();
}

// ---------------------------------------------------------------- keys

bool EventDispatcher::isKeyDown(KeyCode key) const {
    return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    stampSceneGraph();
    beginDispatch();
    EventKeyboard event(key, pressed);
    for (EventListener* l : collectListeners(EventListener::Type::KEYBOARD)) {
        if (!isListenerEligible(l, false)) continue;
        auto* listener = static_cast<EventListenerKeyboard*>(l);
        event.setCurrentTarget(listener->getAssociatedNode());
        // Keys are not claimed: a release goes to whoever is eligible at that moment, so a
        // listener may hear a release without having heard the press.
        auto& callback = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (callback) callback(key, &event);
        if (event.isStopped()) break;
    }
    endDispatch();
}

void EventDispatcher::handleFileDropped(const std::string& path) {
    std::string copy = path;  // a listener may keep or change it; the platform's buffer is gone
    // The pointer is to a local string, valid only during this call; a listener that needs the
    // path later has to copy it.
    dispatchCustomEvent(kFileDroppedEvent, &copy);
}

void EventDispatcher::handleKeyPressed(KeyCode key) {
    // A repeated press of a held key is dropped, so listeners and bound touches get one press per
    // hold.
    if (key == KeyCode::KEY_NONE || isKeyDown(key)) return;
    RefFreeScope scope;
    // Entered before anything is dispatched, so isKeyDown() is already true in handlers and the
    // drag update below counts this key. Key listeners hear first, then bound touches, then drags.
    keysDown_.push_back(key);
    dispatchKey(key, true);
    for (auto& binding : keyTouches_) {
        if (binding.key == key) handleTouchBegan(binding.touchId, binding.point);
    }
    updateDragsWithKey(key);
}

void EventDispatcher::handleKeyReleased(KeyCode key) {
    // Also drops the release of a key that cancelAllTouches() has already forgotten.
    if (!isKeyDown(key)) return;
    RefFreeScope scope;
    // Taken out first, so the drag update sees only the keys still held.
    keysDown_.erase(std::remove(keysDown_.begin(), keysDown_.end(), key), keysDown_.end());
    dispatchKey(key, false);
    for (auto& binding : keyTouches_) {
        if (binding.key == key) handleTouchEnded(binding.touchId, binding.point);
    }
    updateDragsWithKey(key);
}

// ---------------------------------------------------------------- the wheel

void EventDispatcher::handleMouseWheel(const Vec2& location, const Vec2& scroll) {
    if (scroll == Vec2::ZERO) return;
    RefFreeScope scope;
    stampSceneGraph();
    beginDispatch();
    EventMouse event(location, scroll);
    // The pointer's location is only passed along, not tested: a listener that cares about its own
    // area has to compare it, and has to stop the event to keep it from those behind.
    for (EventListener* l : collectListeners(EventListener::Type::MOUSE)) {
        if (!isListenerEligible(l, false)) continue;
        auto* listener = static_cast<EventListenerMouse*>(l);
        event.setCurrentTarget(listener->getAssociatedNode());
        if (listener->onMouseScroll) listener->onMouseScroll(&event);
        if (event.isStopped()) break;
    }
    endDispatch();
}

// ---------------------------------------------------------------- keys standing in for touches

void EventDispatcher::bindKeyToTouch(KeyCode key, const Vec2& designPoint) {
    // Binding a key again moves its point and keeps its touch id, so a key has at most one
    // binding.
    for (auto& binding : keyTouches_) {
        if (binding.key == key) {
            binding.point = designPoint;
            return;
        }
    }
    // Each binding has its own touch id, so keys held together act like separate fingers.
    keyTouches_.push_back({key, designPoint, nextVirtualTouchId_++});
}

void EventDispatcher::bindKeysToDrag(KeyCode up, KeyCode down, KeyCode left, KeyCode right,
                                     const Vec2& centre, float radius) {
    // Centre and radius identify a drag. A second set of keys for the same circle joins the
    // existing one, so both sets steer a single touch.
    DragBinding* target = nullptr;
    for (auto& drag : drags_) {
        if (drag.centre == centre && drag.radius == radius) target = &drag;
    }
    if (!target) {
        drags_.push_back(DragBinding{centre, radius, nextVirtualTouchId_++, {}, false});
        target = &drags_.back();
    }
    // Up is +1 because y grows upwards in design space.
    const DragKey keys[] = {{up, {0, 1}}, {down, {0, -1}}, {left, {-1, 0}}, {right, {1, 0}}};
    for (const DragKey& k : keys) {
        bool known = false;
        for (const DragKey& have : target->keys) known = known || have.key == k.key;
        // Binding the same keys again (a screen entered twice) must not double them.
        if (k.key != KeyCode::KEY_NONE && !known) target->keys.push_back(k);
    }
}

void EventDispatcher::clearKeyBindings() {
    // Cancelled while the ids are still known; once the lists are cleared nothing could end these
    // touches. For a binding that is not held the call does nothing.
    for (auto& binding : keyTouches_) handleTouchCancelled(binding.touchId);
    for (auto& drag : drags_) handleTouchCancelled(drag.touchId);
    keyTouches_.clear();
    drags_.clear();
}

void EventDispatcher::updateDragsWithKey(KeyCode key) {
    for (auto& drag : drags_) {
        for (auto& k : drag.keys) {
            if (k.key == key) {
                updateDragBinding(drag);
                // One update per drag is enough, because updateDragBinding() works from all held
                // keys and not from the one that changed.
                break;
            }
        }
    }
}

void EventDispatcher::updateDragBinding(DragBinding& binding) {
    Vec2 direction;
    // Kept apart from direction: up and down held together add up to zero, yet the touch must stay
    // down.
    bool held = false;
    for (auto& k : binding.keys) {
        if (isKeyDown(k.key)) {
            held = true;
            direction += k.direction;
        }
    }
    // Normalising keeps diagonals on the circle: up and right give (1, 1), then about (0.71,
    // 0.71), so a radius of 100 moves the point about 71 each way instead of 100.
    Vec2 point = binding.centre + direction.getNormalized() * binding.radius;
    int id = binding.touchId;
    if (held && !binding.down) {
        binding.down = true;
        // The touch begins at the centre and then moves out, so a listener that accepts touches
        // near the centre can claim it before the displacement arrives.
        handleTouchBegan(id, binding.centre);
        if (point != binding.centre) handleTouchMoved(id, point);
    } else if (held) {
        handleTouchMoved(id, point);
    } else if (binding.down) {
        binding.down = false;
        ActiveTouch* active = findTouch(id);
        // Lifts where the touch last was, so that letting go adds no jump. If it was cancelled in
        // the meantime, handleTouchEnded() finds no such id and returns.
        handleTouchEnded(id, active ? active->touch->getLocation() : binding.centre);
    }
}

// ---------------------------------------------------------------- custom events

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // The event lives on the stack and is delivered before this call returns, so listeners must
    // not keep the pointer.
    EventCustom event(eventName, userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchEvent(EventCustom* event) {
    if (!event) return;
    RefFreeScope scope;
    stampSceneGraph();
    beginDispatch();
    // Handlers may dispatch further events from here; each nested dispatch collects into the list
    // of its own depth.
    for (EventListener* l : collectListeners(EventListener::Type::CUSTOM, &event->getEventName())) {
        if (!isListenerEligible(l, false)) continue;
        auto* listener = static_cast<EventListenerCustom*>(l);
        event->setCurrentTarget(listener->getAssociatedNode());
        if (listener->onEvent) listener->onEvent(event);
        if (event->isStopped()) break;
    }
    endDispatch();
}

}  // namespace eng
