#pragma once
// A menu item that switches between sub items (two states or more): activating it shows the
// next one, then calls the callback. Only the selected sub item is shown (as the child of this
// item); the item takes its size.

#include <vector>

#include "engine/scene/MenuItem.h"

namespace eng {

class ToggleMenuItem : public MenuItem {
public:
    // ToggleMenuItem::createWithCallback(cb, itemA, itemB): RefPtrs or raw pointers; nulls skipped.
    template <class... Items>
    static RefPtr<ToggleMenuItem> createWithCallback(Callback callback, Items&&... items) {
        return createWithCallbackAndItems(std::move(callback),
                                          makeRefList<MenuItem>(std::forward<Items>(items)...));
    }
    static RefPtr<ToggleMenuItem> createWithCallbackAndItems(Callback callback,
                                                             std::vector<RefPtr<MenuItem>> items);

    void addSubItem(const RefPtr<MenuItem>& item);
    const std::vector<RefPtr<MenuItem>>& getSubItems() const { return subItems_; }
    // Out-of-range indices are ignored.
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return selectedIndex_; }
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    ToggleMenuItem() = default;

private:
    std::vector<RefPtr<MenuItem>> subItems_;
    unsigned selectedIndex_ = 0;
    bool hasShown_ = false;
};

}  // namespace eng
