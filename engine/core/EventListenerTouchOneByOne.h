#pragma once
// One listener per touch stream: began decides (return true to claim the touch); a claimed
// touch's moved/ended/cancelled come to this listener only. Swallowing keeps a claimed touch
// from every listener after this one. Each touch id is claimed independently (multi-touch).

#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Event.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"

namespace eng {

class EventListenerTouchOneByOne : public EventListener {
public:
    static RefPtr<EventListenerTouchOneByOne> create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }

    // Touch ids this listener has claimed and not yet seen end.
    const std::vector<int>& getClaimedTouches() const { return claimed_; }
    bool hasClaimed(int touchId) const;

protected:
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) { claimed_.reserve(4); }

private:
    friend class EventDispatcher;
    void claim(int touchId);
    void unclaim(int touchId);
    bool swallowTouches_ = false;
    std::vector<int> claimed_;
};

using TouchListener = EventListenerTouchOneByOne;

}  // namespace eng
