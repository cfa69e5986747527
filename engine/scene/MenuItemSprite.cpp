/*
 * Keeps up to three picture nodes as children of the item and shows at most one of them. A change
 * of picture, pressed state or enabled state ends in updateImagesVisibility, which chooses again
 * from the current state.
 */
#include "engine/scene/MenuItemSprite.h"

namespace eng {

RefPtr<MenuItemSprite> MenuItemSprite::create(const RefPtr<Node>& normal, const RefPtr<Node>& selected,
                                              Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

RefPtr<MenuItemSprite> MenuItemSprite::create(const RefPtr<Node>& normal, const RefPtr<Node>& selected,
                                              const RefPtr<Node>& disabled, Callback callback) {
    RefPtr<MenuItemSprite> item(new MenuItemSprite());
    if (!item->initWithNormalSprite(normal, selected, disabled, std::move(callback))) return nullptr;
    return item;
}

bool MenuItemSprite::initWithNormalSprite(const RefPtr<Node>& normal, const RefPtr<Node>& selected,
                                          const RefPtr<Node>& disabled, Callback callback) {
    // A missing normal picture (its sheet failed) makes no item; the caller gets null.
    if (!normal || !initWithCallback(std::move(callback))) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(RefPtr<Node>& slot, const RefPtr<Node>& image) {
    // Setting the same picture again must not take it out and back in: removal with cleanup would
    // stop its actions and timers.
    if (slot == image) return;
    if (slot) removeChild(slot.get(), true);
    slot = image;
    if (slot) {
        // The pictures fill the item from its bottom-left corner.
        slot->setAnchorPoint(Vec2::ZERO);
        slot->setPosition(Vec2::ZERO);
        addChild(slot);
    }
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(const RefPtr<Node>& image) {
    replaceImage(normal_, image);
    // The normal picture alone gives the item its size, and so the area rect() reports for
    // touches; a larger selected picture does not widen it.
    if (normal_) setContentSize(normal_->getContentSize());
}

void MenuItemSprite::setSelectedImage(const RefPtr<Node>& image) {
    replaceImage(selected_, image);
}
void MenuItemSprite::setDisabledImage(const RefPtr<Node>& image) {
    replaceImage(disabled_, image);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // Being disabled outranks being selected: a disabled item still flagged as selected shows
    // disabled_, or normal_ when there is none.
    Node* shown = normal_.get();
    if (!isEnabled() && disabled_) shown = disabled_.get();
    if (isEnabled() && isSelected() && selected_) shown = selected_.get();
    // Nodes are compared, not slots, so a node used in two slots is not hidden on its second turn.
    for (Node* image : {normal_.get(), selected_.get(), disabled_.get()}) {
        if (image) image->setVisible(image == shown);
    }
}

}  // namespace eng
