#pragma once
// Holds menu items and routes touches to them: a touch that goes down on an enabled, visible
// item selects it (the menu claims and swallows that touch), moving over another item
// selects that one instead, lifting activates the selected item. A new menu is as big as the
// design area with its origin at the centre of the screen (so items at (0, 0) are centred);
// most screens set its position to (0, 0) and place items in screen points.

#include <vector>

#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace eng {

class Menu : public Layer {
public:
    // Menu::create(itemA, itemB, ...): RefPtrs or raw pointers of items; nulls skipped.
    template <class... Items>
    static RefPtr<Menu> create(Items&&... items) {
        return createWithArray(makeRefList<MenuItem>(std::forward<Items>(items)...));
    }
    static RefPtr<Menu> createWithArray(std::vector<RefPtr<MenuItem>> items);
    bool initWithArray(std::vector<RefPtr<MenuItem>> items);

    // A disabled menu ignores touches.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Lines the items up, centred on the menu's origin, with padding points between them.
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsVerticallyWithPadding(float padding);
    EventListenerTouchOneByOne* getTouchListener() const { return listener_.get(); }

protected:
    Menu() = default;

private:
    MenuItem* itemForTouch(const Touch* touch) const;
    void select(MenuItem* item);
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled(Touch* touch);

    RefPtr<EventListenerTouchOneByOne> listener_;
    RefPtr<MenuItem> selectedItem_;
    Rect selectedRect_;  // the selected item's area when it was selected
    int trackedTouch_ = -1;
    bool enabled_ = true;
};

}  // namespace eng
