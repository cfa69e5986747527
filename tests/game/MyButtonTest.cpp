/*
 * Builds buttons of the four shapes (picture, caption, price, tab) and checks their layout, then
 * drives them through presses, disabling and a change of content. The frames a button names are
 * registered with addFrame before it is created. Presses start a tagged action that advances with
 * frames(), so the animation tests put the button on the scene and count frames of 1/60 s. The
 * resting scale and the button's own colour are remembered states that must survive interrupted
 * presses and repeated disabling.
 */
#include <functional>

#include "WidgetFixture.h"
#include "engine/scene/AtlasLabel.h"
#include "engine/scene/Label.h"
#include "game/common/MyButton.h"

namespace {

// One half of a tab button. The height is fixed at 80 and the width is left to the caller, so that
// halves of different widths can be told apart by their centres. The frame "tab.png" must be
// registered before the button is made.
MyButton::ButtonText half(float width, const std::string& text) {
    MyButton::ButtonText t;
    t.frameName = "tab.png";
    t.size = eng::Size(width, 80);
    t.text = text;
    t.fontSize = 30;
    t.color = eng::Color3B::RED;
    return t;
}

}  // namespace

TEST_F(WidgetTest, EveryShapeRestsAtScaleOneWhiteAndEnabled) {
    addFrame("btn.png", 120, 50);
    addFrame("bar.png", 30, 30);
    addFrame("box09.png", 30, 30);
    addFrame("gold.png", 30, 20);
    addFrame("tab.png", 30, 30);
    struct Case {
        const char* shape;
        std::function<eng::RefPtr<MyButton>()> make;
        // Expected size of the whole button. The tab's halves overlap by 45 points, so its width
        // is 277 + 277 - 45 = 509.
        eng::Size size;
    } cases[] = {
        {"picture", [] { return MyButton::create("btn.png"); }, eng::Size(120, 50)},
        {"caption",
         [] { return MyButton::create("bar.png", "Go", eng::Size(300, 80), 40, eng::Color3B::RED); },
         eng::Size(300, 80)},
        {"price", [] { return MyButton::createWithBuy(250, "gold.png"); }, eng::Size(165, 60)},
        {"tab", [] { return MyButton::createWithToggle(half(277, "A"), half(277, "B"), true); },
         eng::Size(509, 80)},
    };
    // Each button is built inside the loop, and the shape name is streamed into the checks so that
    // a failure tells which row broke.
    for (const Case& c : cases) {
        eng::RefPtr<MyButton> button = c.make();
        ASSERT_TRUE(button) << c.shape;
        EXPECT_EQ(button->getContentSize(), c.size) << c.shape;
        EXPECT_EQ(button->getContent()->getContentSize(), c.size) << c.shape;
        EXPECT_EQ(button->getAnchorPoint(), eng::Vec2(0.5f, 0.5f)) << c.shape;
        EXPECT_FLOAT_EQ(button->getRestScale(), 1.0f) << c.shape;
        EXPECT_EQ(button->getColor(), eng::Color3B::WHITE) << c.shape;
        EXPECT_TRUE(button->isEnabled()) << c.shape;
        // Without the cascade, a tint or fade set on the button would stop there and not reach the
        // picture inside.
        EXPECT_TRUE(button->isCascadeColorEnabled() && button->isCascadeOpacityEnabled()) << c.shape;
    }
}

TEST_F(WidgetTest, PriceTagDigitsSitOnTheSameCentreWhateverTheirCount) {
    addFrame("gold.png", 30, 20);
    // One digit and six digits must share a centre: with the anchor in the middle, a longer number
    // grows equally to both sides of x = 52.5.
    for (int price : {0, 7, 123456}) {
        auto button = MyButton::createWithBuy(price, "gold.png");
        auto* digits = dynamic_cast<eng::AtlasLabel*>(button->getCaption());
        ASSERT_NE(digits, nullptr) << price;
        EXPECT_EQ(digits->getString(), std::to_string(price));
        EXPECT_EQ(digits->getPosition(), eng::Vec2(52.5f, 30));
        EXPECT_EQ(digits->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
        // The currency icon is scaled to 60 points wide beside the digits.
        eng::Node* icon = button->getContent()->getChildren().back().get();
        EXPECT_EQ(icon->getPosition(), eng::Vec2(127.5f, 30));
        // The frame is 30 wide, so 60 / 30 gives a scale of 2.
        EXPECT_FLOAT_EQ(icon->getScale(), 2.0f);
    }
    {
        // Text set later must reach the digit label of a price button too, not just an ordinary
        // caption.
        auto button = MyButton::createWithBuy(5, "gold.png");
        button->setContent("99");
        EXPECT_EQ(dynamic_cast<eng::AtlasLabel*>(button->getCaption())->getString(), "99");
    }
}

TEST_F(WidgetTest, TabHalvesOverlapAndTheChosenHalfIsOnTop) {
    addFrame("tab.png", 30, 30);
    // Different widths give the halves distinct centres. The total is 277 + 300 - 45 = 532.
    auto firstOnTop = MyButton::createWithToggle(half(277, "A"), half(300, "B"), true);
    const auto& parts = firstOnTop->getContent()->getChildren();
    ASSERT_EQ(parts.size(), 4u);  // background and caption of each half
    EXPECT_EQ(firstOnTop->getContentSize(), eng::Size(532, 80));
    int firstZ = 0, secondZ = 0;
    for (const auto& part : parts) {
        // The first half is centred at 277 / 2 = 138.5. The second starts 45 points before the
        // first one ends, at 232, and its centre lies 150 further on, at 382.
        if (part->getPosition() == eng::Vec2(138.5f, 40)) firstZ = part->getLocalZOrder();
        if (part->getPosition() == eng::Vec2(277 - 45 + 150, 40)) secondZ = part->getLocalZOrder();
    }
    EXPECT_EQ(firstZ, 1);
    EXPECT_EQ(secondZ, 0);
    auto secondOnTop = MyButton::createWithToggle(half(277, "A"), half(300, "B"), false);
    // Nothing is raised when the second half is chosen, so z order does not decide which half lies
    // on top.
    for (const auto& part : secondOnTop->getContent()->getChildren()) EXPECT_EQ(part->getLocalZOrder(), 0);
}

TEST_F(WidgetTest, DisabledButtonIsGreyIgnoresPressesAndGetsItsOwnColourBack) {
    addFrame("btn.png", 120, 50);
    auto button = MyButton::create("btn.png");
    int calls = 0;
    button->setCallback([&](eng::Ref*) { ++calls; });
    scene->addChild(button);
    // A colour other than white, so that restoring the remembered colour can be told from
    // resetting to the default.
    const eng::Color3B own(10, 200, 30);
    button->setColor(own);
    button->setEnabled(false);
    EXPECT_EQ(button->getColor(), eng::Color3B(126, 126, 126));
    // The picture itself shows the grey (through the content node).
    EXPECT_EQ(button->getContent()->getChildren().at(0)->getDisplayedColor(), eng::Color3B(126, 126, 126));
    // If this second call stored the current colour again, it would remember the grey, and
    // enabling would bring back 126 instead of the button's own colour.
    button->setEnabled(false);  // already disabled: the remembered colour stays
    button->selected();
    EXPECT_EQ(button->getActionByTag(MyButton::kPressActionTag), nullptr);
    button->activate();
    EXPECT_EQ(calls, 0);
    button->setEnabled(true);
    EXPECT_EQ(button->getColor(), own);
    button->activate();
    EXPECT_EQ(calls, 1);
}

TEST_F(WidgetTest, PressAgainDuringReleaseKeepsTheRestingScale) {
    addFrame("btn.png", 120, 50);
    auto button = MyButton::create("btn.png");
    int calls = 0;
    button->setCallback([&](eng::Ref*) { ++calls; });
    // A resting scale other than 1 shows that the press is relative: 0.8 * 0.9 = 0.72.
    button->setScale(0.8f);
    scene->addChild(button);
    button->selected();
    EXPECT_NE(button->getActionByTag(MyButton::kPressActionTag), nullptr);
    frames(10);  // the 0.1 s shrink is over
    EXPECT_NEAR(button->getScale(), 0.72f, 1e-4);
    button->unselected();
    // Three frames are 0.05 s, so the scale is between its two ends when the next press arrives.
    frames(3);  // half-way back
    EXPECT_GT(button->getScale(), 0.72f);
    EXPECT_LT(button->getScale(), 0.8f);
    button->selected();
    // The resting scale must not be taken from the moving one. From 0.76, say, the next press
    // would shrink to 0.684, and the button would get smaller with every quick tap.
    EXPECT_FLOAT_EQ(button->getRestScale(), 0.8f);
    frames(10);
    EXPECT_NEAR(button->getScale(), 0.72f, 1e-4);
    button->activate();
    // Activation restores the scale at once and stops the press action, with no further frames
    // needed.
    EXPECT_FLOAT_EQ(button->getScale(), 0.8f);
    EXPECT_EQ(button->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(calls, 1);
}

TEST_F(WidgetTest, SetNodeReplacesTheContentAndForgetsTheOldCaption) {
    addFrame("bar.png", 30, 30);
    auto button = MyButton::create("bar.png", "Go", eng::Size(300, 80), 40, eng::Color3B::RED);
    auto* caption = dynamic_cast<eng::Label*>(button->getCaption());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getPosition(), eng::Vec2(150, 40));
    EXPECT_EQ(caption->getColor(), eng::Color3B::RED);
    button->setContent("Stop");
    EXPECT_EQ(caption->getString(), "Stop");

    auto node = eng::Node::create();
    node->setContentSize(eng::Size(64, 32));
    // An offset that setNode must reset, since the content has to start at the button's origin.
    node->setPosition(9, 9);
    button->setNode(node.get());
    EXPECT_EQ(button->getChildrenCount(), 1u);
    EXPECT_EQ(button->getContent(), node.get());
    EXPECT_EQ(button->getContentSize(), eng::Size(64, 32));
    EXPECT_EQ(node->getPosition(), eng::Vec2(0, 0));
    // The local caption pointer is not used after setNode, as the label may have been destroyed
    // with the old content.
    EXPECT_EQ(button->getCaption(), nullptr);
    // There is no check after this call: it passes by returning although the button has no caption
    // to write to.
    button->setContent("safe");  // the old caption went with the old content
}
