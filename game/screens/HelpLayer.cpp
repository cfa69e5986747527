// The help screen: panel, pages in a scroll view that only the layer moves, dots, swipes, keys and wheel.

#include "game/screens/HelpLayer.h"

#include <cmath>

#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerMouse.h"
#include "engine/core/EventMouse.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "game/common/MyDialogBox.h"
#include "game/profile/UserInfo.h"
#include "game/screens/HelpSprite.h"
#include "game/screens/PopUp.h"

namespace {

constexpr int kTitleText = 35;
const eng::Size kViewSize(1660, 733);
// Three pages at 1720 points each: 3 * 1720 = 5160. Changing kPageCount or kPageSpacing means
// changing this width too.
const eng::Size kContentSize(5160, 733);
// Half the view's width to the left, -1660 / 2 = -830, so the view is centred on the panel's x =
// 0.
const eng::Vec2 kViewPosition(-830, -330);
// Works out as 64 - 385 = -321.
constexpr float kDotY = 64 - 770 / 2.0f;

}  // namespace

eng::RefPtr<HelpLayer> HelpLayer::create() {
    eng::RefPtr<HelpLayer> layer(new HelpLayer());
    if (!layer->init()) return nullptr;
    return layer;
}

bool HelpLayer::init() {
    if (!eng::Layer::init()) return false;
    addBackGround();
    // The scroll view and the dots are added to panel without a check, so a missing panel ends
    // init here.
    if (panel == nullptr) return false;
    addScrollView();
    addListeners();
    return true;
}

void HelpLayer::addBackGround() {
    panel = PopUp::addLargePanel(this, kTitleText, 1660, eng::Vec2(790, -460), [this] { moveOut(); });
}

void HelpLayer::addScrollView() {
    auto content = eng::Node::create();
    content->setContentSize(kContentSize);
    for (int page = 1; page <= kPageCount; ++page) {
        if (auto sprite = HelpSprite::create(page)) {
            // Page 1 sits at x = 0, page 2 at 1720 and page 3 at 3440; showPage uses the same
            // spacing for its offsets.
            sprite->setPosition(kPageSpacing * static_cast<float>(page - 1), 0);
            content->addChild(sprite);
        }
    }
    auto view = eng::ScrollView::create(kViewSize, content);
    view->setPosition(kViewPosition);
    view->setDirection(eng::ScrollView::Direction::HORIZONTAL);
    view->setDelegate(this);
    // Dragging by the view itself is off, so pages change in whole steps through showPage and the
    // marker stays in step with them.
    view->setTouchEnabled(false);
    panel->addChild(view);
    pageView = view.get();

    // Each dot's tag is its page number, by which showPage finds it. The dots stand at x = -100, 0
    // and 100.
    for (int tag = 1; tag <= kPageCount; ++tag) {
        if (auto dot = eng::Sprite::createWithSpriteFrameName("emptyhalo.png")) {
            dot->setPosition(-100.0f + 100.0f * static_cast<float>(tag - 1), kDotY);
            panel->addChild(dot, 0, tag);
        }
    }
    if (auto marker = eng::Sprite::createWithSpriteFrameName("notemptyhalo.png")) {
        marker->setPosition(-100.0f, kDotY);
        // Drawing order 1 keeps the marker above the dots. It starts on the first dot, matching
        // currentPage = 1.
        panel->addChild(marker, 1);
        pageMarker = marker.get();
    }
}

void HelpLayer::addListeners() {
    eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
    auto touches = eng::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // Only touches that begin inside the picture area are claimed and swallowed; those outside go
    // on to other listeners.
    touches->onTouchBegan = [this](eng::Touch* touch, eng::Event*) { return isInPageView(touch->getLocation()); };
    touches->onTouchEnded = [this](eng::Touch* touch, eng::Event*) {
        const eng::Vec2 d = touch->getLocation() - touch->getStartLocation();
        // Compares squares, which saves the root: a move of (30, 20) gives 1300 and is ignored,
        // one of (60, 10) gives 3700 and counts.
        if (d.x * d.x + d.y * d.y < kMinSwipeSquared) return;
        if (std::fabs(d.x) <= std::fabs(d.y)) return;  // mostly vertical, or exactly diagonal
        // A swipe to the right pulls the earlier page into view, as if the paper were moved by
        // hand.
        if (d.x > 0) {
            backPage();
        } else {
            aheadPage();
        }
    };
    events->addEventListenerWithSceneGraphPriority(touches, this);

    // A desktop has no finger to swipe with: the arrow keys and the wheel turn the pages, one a
    // turn (towards the player or to the right: ahead).
    auto wheel = eng::EventListenerMouse::create();
    wheel->onMouseScroll = [this](eng::EventMouse* event) {
        const eng::Vec2 scroll = event->getScroll();
        // The stronger axis decides, and a tie goes to the vertical one. A scroll of (0, -1) gives
        // ahead = 1 and turns forward; (0, 0) turns nothing.
        const float ahead = std::fabs(scroll.x) > std::fabs(scroll.y) ? scroll.x : -scroll.y;
        if (ahead > 0) aheadPage();
        if (ahead < 0) backPage();
        event->stopPropagation();
    };
    events->addEventListenerWithSceneGraphPriority(wheel, this);

    auto keys = eng::EventListenerKeyboard::create();
    // The event is not stopped here, so keys also reach the listeners after this one.
    keys->onKeyPressed = [this](eng::KeyCode key, eng::Event*) {
        if (key == eng::KeyCode::KEY_LEFT_ARROW) backPage();
        if (key == eng::KeyCode::KEY_RIGHT_ARROW) aheadPage();
    };
    events->addEventListenerWithSceneGraphPriority(keys, this);
}

// The view's position is relative to the panel, so it is converted to world space, where touch
// locations are given.
bool HelpLayer::isInPageView(const eng::Vec2& worldPoint) const {
    if (pageView == nullptr) return false;
    const eng::Vec2 origin = panel->convertToWorldSpace(pageView->getPosition());
    const eng::Size size = pageView->getViewSize();
    return eng::Rect(origin.x, origin.y, size.width, size.height).containsPoint(worldPoint);
}

void HelpLayer::showPage(int page) {
    if (pageMarker) {
        if (eng::Node* dot = panel->getChildByTag(page)) pageMarker->setPosition(dot->getPosition());
    }
    currentPage = page;
    // The content moves left as the page number grows: page 3 needs an offset of -1720 * 2 =
    // -3440.
    if (pageView) pageView->setContentOffset(eng::Vec2(-kPageSpacing * static_cast<float>(page - 1), 0));
}

void HelpLayer::backPage() {
    if (currentPage < 2) return;
    showPage(currentPage - 1);
}

void HelpLayer::aheadPage() {
    if (currentPage >= kPageCount) return;
    showPage(currentPage + 1);
    // showPage has already updated currentPage, so the step from page 2 to 3 is seen here. The
    // flag is written only if not yet set.
    if (currentPage == kPageCount && !UserInfo::isReadHelp()) UserInfo::setReadHelp(true);
}

void HelpLayer::moveIn() {
    PopUp::moveIn(panel);
}

void HelpLayer::moveOut() {
    PopUp::moveOut(panel, this);
}

void HelpLayer::onEnter() {
    eng::Layer::onEnter();
    PopUp::lockMenu(getParent(), true);
}

void HelpLayer::onExit() {
    // Undoes the lock taken in onEnter; the two must stay paired or the menu would remain locked.
    PopUp::lockMenu(getParent(), false);
    eng::Layer::onExit();
}
