// Menu: places items and turns touches into select / unselect / activate on them.

#include "engine/scene/Menu.h"

#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"

namespace eng {

RefPtr<Menu> Menu::createWithArray(std::vector<RefPtr<MenuItem>> items) {
    RefPtr<Menu> menu(new Menu());
    if (!menu->initWithArray(std::move(items))) return nullptr;
    return menu;
}

bool Menu::initWithArray(std::vector<RefPtr<MenuItem>> items) {
    if (!Layer::init()) return false;
    Size win = Director::getInstance()->getWinSize();
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setIgnoreAnchorPointForPosition(true);
    setPosition(win.width / 2, win.height / 2);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    for (auto& item : items) {
        if (item) addChild(item);
    }

    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event*) { return touchBegan(touch); };
    listener_->onTouchMoved = [this](Touch* touch, Event*) { touchMoved(touch); };
    listener_->onTouchEnded = [this](Touch* touch, Event*) { touchEnded(touch); };
    listener_->onTouchCancelled = [this](Touch* touch, Event*) { touchCancelled(touch); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
    return true;
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    Vec2 local = convertToNodeSpace(touch->getLocation());
    // The selected item keeps the area it had when the finger went down: items that shrink
    // while pressed must not lose a finger near their edge.
    if (selectedItem_ && selectedItem_->getParent() == this && selectedItem_->isVisible() &&
        selectedItem_->isEnabled() && selectedRect_.containsPoint(local))
        return selectedItem_.get();
    // Front-most item first: the last drawn wins where items overlap.
    const auto& children = getChildrenInDrawingOrder();
    for (size_t i = children.size(); i-- > 0;) {
        auto* item = dynamic_cast<MenuItem*>(children[i]);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
    // One finger at a time; a touch lost while the menu was away no longer counts.
    if (trackedTouch_ >= 0 && !listener_->hasClaimed(trackedTouch_)) trackedTouch_ = -1;
    if (!enabled_ || trackedTouch_ >= 0) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    trackedTouch_ = touch->getID();
    select(item);
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (touch->getID() != trackedTouch_) return;
    MenuItem* item = itemForTouch(touch);
    if (item == selectedItem_.get()) return;
    if (selectedItem_) selectedItem_->unselected();
    select(item);
}

void Menu::select(MenuItem* item) {
    selectedItem_ = item;
    if (!item) return;
    selectedRect_ = item->rect();
    item->selected();
}

void Menu::touchEnded(Touch* touch) {
    if (touch->getID() != trackedTouch_) return;
    trackedTouch_ = -1;
    // The lift point decides too: an "up" may arrive without the moves before it.
    bool under = selectedItem_ && itemForTouch(touch) == selectedItem_.get();
    RefPtr<MenuItem> item = std::move(selectedItem_);
    selectedItem_.reset();
    if (!item) return;
    item->unselected();
    if (under) item->activate();
}

void Menu::touchCancelled(Touch* touch) {
    if (touch->getID() != trackedTouch_) return;
    trackedTouch_ = -1;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_.reset();
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    float width = -padding;
    for (auto& child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2.0f;
    for (auto& child : getChildren()) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2.0f, 0.0f);
        x += w + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    float height = -padding;
    for (auto& child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2.0f;
    for (auto& child : getChildren()) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0.0f, y - h / 2.0f);
        y -= h + padding;
    }
}

}  // namespace eng
