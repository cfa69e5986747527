// The help pages: turned by swipes inside the picture area, the arrow keys and the wheel, the dot over
// the current page, and the read mark on the last page.

#include "engine/scene/EventDispatcher.h"
#include "game/common/MyDialogBox.h"
#include "game/screens/HelpLayer.h"
#include "game/support/MenuScreenFixture.h"

namespace {

class HelpLayerTest : public MenuScreenFixture {
protected:
    HelpLayer* openHelp() { return open<HelpLayer>(8, 16); }
    static eng::EventDispatcher* input() { return eng::Director::getInstance()->getEventDispatcher(); }
    void swipe(eng::Vec2 from, eng::Vec2 by) {
        input()->handleTouchBegan(3, from);
        input()->handleTouchMoved(3, from + by);
        input()->handleTouchEnded(3, from + by);
        frames(1);
    }
    static void key(eng::KeyCode code) {
        input()->handleKeyPressed(code);
        input()->handleKeyReleased(code);
    }
    // The marker sits on the dot of the page shown, and the pages moved with it.
    static void expectShown(HelpLayer* help, int page) {
        EXPECT_EQ(help->getCurrentPage(), page);
        const eng::Node* dot = help->getPanel()->getChildByTag(page);
        ASSERT_NE(dot, nullptr);
        EXPECT_EQ(help->getPageMarker()->getPosition().x, dot->getPosition().x);
        EXPECT_EQ(help->getPageView()->getContentOffset().x, -HelpLayer::kPageSpacing * (page - 1));
    }
};

TEST_F(HelpLayerTest, SwipesTurnPagesOnlyWhenLongAndMostlySideways) {
    HelpLayer* help = openHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(menusEnabled(false));
    const eng::Vec2 inside(960, 600);  // in the picture area
    struct Case {
        eng::Vec2 from;
        eng::Vec2 by;
        int page;  // shown afterwards
    } cases[] = {
        {inside, {300, 0}, 1},      // a swipe to the right on page 1
        {inside, {-49, 0}, 1},      // too short
        {inside, {-50, 0}, 2},      // 50 points turns ahead
        {inside, {-60, -60}, 2},    // exactly diagonal
        {inside, {-30, -200}, 2},   // mostly vertical
        {{960, 100}, {-400, 0}, 2}, // begins outside the picture area
        {inside, {-300, 10}, 3},
        {inside, {-300, 0}, 3},     // a swipe to the left on page 3
        {inside, {300, 0}, 2},      // back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("swipe from " + std::to_string(c.from.x) + "," + std::to_string(c.from.y) + " by " +
                     std::to_string(c.by.x) + "," + std::to_string(c.by.y));
        swipe(c.from, c.by);
        expectShown(help, c.page);
    }
}

TEST_F(HelpLayerTest, TheWheelTurnsOnePageATurn) {
    HelpLayer* help = openHelp();
    const eng::Vec2 over(960, 600);
    input()->handleMouseWheel(over, eng::Vec2(0, -3));  // towards the player: ahead
    expectShown(help, 2);
    input()->handleMouseWheel(over, eng::Vec2(2, 1));  // mostly to the right: ahead
    expectShown(help, 3);
    EXPECT_TRUE(UserInfo::isReadHelp());
    input()->handleMouseWheel(over, eng::Vec2(0, 1));
    expectShown(help, 2);
}

TEST_F(HelpLayerTest, ArrowKeysTurnPagesAndTheLastPageMarksTheHelpRead) {
    HelpLayer* help = openHelp();
    key(eng::KeyCode::KEY_LEFT_ARROW);
    expectShown(help, 1);
    key(eng::KeyCode::KEY_RIGHT_ARROW);
    expectShown(help, 2);
    EXPECT_FALSE(UserInfo::isReadHelp());
    key(eng::KeyCode::KEY_RIGHT_ARROW);
    expectShown(help, 3);
    EXPECT_TRUE(UserInfo::isReadHelp());
    key(eng::KeyCode::KEY_RIGHT_ARROW);
    expectShown(help, 3);

    help->moveOut();
    frames(20);
    EXPECT_TRUE(menusEnabled(true));
    help = openHelp();
    expectShown(help, 1);  // every visit starts on the first page
}

}  // namespace
