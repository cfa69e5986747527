/*
 * Shows one of several sub items at a time, as a child found by a fixed tag. Activation first
 * steps the index round the list and then runs the base activation, so a callback that reads the
 * index sees the new state. Pressed and released looks go to the shown item alone, while enabling
 * goes to the whole list, because a hidden item may be shown later.
 */
#include "engine/scene/ToggleMenuItem.h"

namespace eng {
namespace {
// Tag of the sub item shown as this item's child.
constexpr int kShownItemTag = 0x7011;
}  // namespace

RefPtr<ToggleMenuItem> ToggleMenuItem::createWithCallbackAndItems(Callback callback,
                                                                  std::vector<RefPtr<MenuItem>> items) {
    RefPtr<ToggleMenuItem> toggle(new ToggleMenuItem());
    if (!toggle->initWithCallback(std::move(callback))) return nullptr;
    for (auto& item : items) {
        if (item) toggle->subItems_.push_back(item);
    }
    // With an empty list this does nothing, and getSelectedItem() then gives null.
    toggle->setSelectedIndex(0);
    return toggle;
}

void ToggleMenuItem::addSubItem(const RefPtr<MenuItem>& item) {
    if (!item) return;
    subItems_.push_back(item);
    // The first item added to an empty toggle is shown at once; later ones wait for their index.
    if (subItems_.size() == 1) setSelectedIndex(0);
}

void ToggleMenuItem::setSelectedIndex(unsigned index) {
    if (index >= subItems_.size()) return;
    if (hasShown_ && index == selectedIndex_ && getChildByTag(kShownItemTag)) return;
    // The removed item stays alive, since subItems_ also holds a reference to it.
    if (Node* shown = getChildByTag(kShownItemTag)) removeChild(shown, false);
    selectedIndex_ = index;
    hasShown_ = true;
    MenuItem* item = subItems_[index].get();
    addChild(subItems_[index], 0, kShownItemTag);
    Size size = item->getContentSize();
    setContentSize(size);
    // Puts the item's bottom-left corner on this item's origin: a 100 x 40 item with anchor (0.5,
    // 0.5) goes to (50, 20).
    item->setPosition(size.width * item->getAnchorPoint().x, size.height * item->getAnchorPoint().y);
}

MenuItem* ToggleMenuItem::getSelectedItem() const {
    return selectedIndex_ < subItems_.size() ? subItems_[selectedIndex_].get() : nullptr;
}

void ToggleMenuItem::activate() {
    if (!isEnabled()) return;
    // Wraps at the end: with two items, 0 goes to 1 and 1 back to 0.
    if (!subItems_.empty()) setSelectedIndex((selectedIndex_ + 1) % static_cast<unsigned>(subItems_.size()));
    MenuItem::activate();
}

void ToggleMenuItem::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void ToggleMenuItem::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void ToggleMenuItem::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    for (auto& item : subItems_) item->setEnabled(enabled);
}

}  // namespace eng
