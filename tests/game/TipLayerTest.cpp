// The tip dialog: it pauses the screen below until it leaves, slides, and the waiting type's
// dots cycle one step a second.

#include <algorithm>
#include <functional>

#include "game/common/Global.h"
#include "game/screens/LoginScene.h"
#include "game/screens/TipLayer.h"
#include "game/support/ScreenFixture.h"

namespace {

// Puts tips over a running scene and watches them through frames: the screen below must stop and
// resume, the waiting dots must cycle and stay centred with their text, and the tip's button must
// act on the screen that raised it. A tip is found again by its tag 1000, so a null lookup after
// the closing slide means that it has left the scene.
class TipLayerTest : public ScreenFixture {};

TEST_F(TipLayerTest, PausesTheScreenBelowUntilItLeaves) {
    eng::Scene* scene = show(eng::Scene::create());
    auto below = eng::Node::create();
    scene->addChild(below);
    // A scheduled counter makes the pause visible: it moves only while the node's schedule runs.
    int ticks = 0;
    below->schedule([&ticks](float) { ++ticks; }, "tick");
    frames(2);
    ASSERT_GT(ticks, 0);

    Global::getTip(TipKind::GOLD_SHORT);
    auto* tip = dynamic_cast<TipLayer*>(scene->getChildByTag(1000));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getLocalZOrder(), 1000);
    // Taken after the tip is up, so any later tick would mean that the screen below still runs.
    const int pausedAt = ticks;
    frames(30);
    EXPECT_EQ(ticks, pausedAt);

    tip->yesCallback(nullptr);  // no purchase for type 3: it only closes
    frames(30);
    EXPECT_EQ(scene->getChildByTag(1000), nullptr);
    frames(2);
    EXPECT_GT(ticks, pausedAt);
}

TEST_F(TipLayerTest, WaitingDotsCycleOneStepASecond) {
    eng::Scene* scene = show(eng::Scene::create());
    Global::getTip(TipKind::WAITING);
    auto* tip = dynamic_cast<TipLayer*>(scene->getChildByTag(1000));
    ASSERT_NE(tip, nullptr);
    // Six samples are needed to see the wrap: the count climbs to four, drops to none in the fifth
    // second and starts again at one in the sixth.
    std::vector<size_t> seen;
    for (int second = 0; second < 6; ++second) {
        frames(60);
        seen.push_back(tip->getDotCount());
    }
    EXPECT_EQ(seen, (std::vector<size_t>{1, 2, 3, 4, 0, 1}));
}

TEST_F(TipLayerTest, WaitingTextAndItsDotsAreCentredAsAGroup) {
    eng::Scene* scene = show(eng::Scene::create());
    Global::getTip(TipKind::WAITING);
    auto* tip = dynamic_cast<TipLayer*>(scene->getChildByTag(1000));
    ASSERT_NE(tip, nullptr);
    frames(4 * 60);  // in place, four dots: the row at its longest
    ASSERT_EQ(tip->getDotCount(), 4u);
    // The panel's pieces in screen space: the waiting text and the dots to its right.
    float textLeft = 0, textRight = 0, dotsRight = 0;
    int dots = 0;
    std::function<void(eng::Node*)> visit = [&](eng::Node* node) {
        for (const auto& child : node->getChildren()) {
            // A bounding box is in the parent's coordinates, so the corners are converted through
            // node and not through child.
            const eng::Rect box = child->getBoundingBox();
            const eng::Vec2 low = node->convertToWorldSpace(eng::Vec2(box.getMinX(), box.getMinY()));
            const eng::Vec2 high = node->convertToWorldSpace(eng::Vec2(box.getMaxX(), box.getMaxY()));
            if (child->getDumpText() == Global::readXml(83)) {  // the waiting text
                textLeft = low.x;
                textRight = high.x;
            }
            if (child->getDumpFrameName() == "point01.png") {
                ++dots;
                // Keeps the right edge of the furthest dot, whatever order the children are
                // visited in.
                dotsRight = std::max(dotsRight, high.x);
            }
            visit(child.get());
        }
    };
    visit(tip);
    ASSERT_EQ(dots, 4);
    ASSERT_LT(textLeft, textRight);
    EXPECT_GT(dotsRight, textRight);
    // The midpoint of the whole row must lie at x 960, give or take one: text starting at 700 with
    // the last dot ending at 1220 would pass.
    EXPECT_NEAR((textLeft + dotsRight) / 2, 960.0f, 1.0f) << textLeft << " .. " << dotsRight;
}

TEST_F(TipLayerTest, ConnectionTipButtonReEnablesTheLoginMenu) {
    UserInfo::getInstance()->firstLogin = false;
    LoginScene* login = show(LoginScene::create());
    login->setLoginMenuEnabled(false);
    // Built by hand instead of through Global::getTip, so the test itself must add it with order
    // and tag 1000 and start its slide with moveIn.
    auto tip = TipLayer::create(TipKind::CONNECTION_FAILED, nullptr, 0, 0, 0);
    login->addChild(tip, 1000, 1000);
    tip->moveIn();
    frames(30);
    tap(eng::Vec2(960, 390));  // its only button
    EXPECT_TRUE(login->isLoginMenuEnabled());
    frames(30);
    EXPECT_EQ(login->getChildByTag(1000), nullptr);
}

}  // namespace
