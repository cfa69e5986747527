/*
 * Builds dialog boxes from a title bar, a body and a caption, and checks where the parts land and
 * which children the box's scale reaches. Positions are measured from the centre of the box, and
 * the three parts are found by their tags.
 */
#include "WidgetFixture.h"
#include "game/common/MyDialogBox.h"

// The height is 100 + 400 = 500, so the top edge is at 250. The title's centre is 50 below it, at
// 200, and the body's is 200 above the bottom edge, at -250 + 200 = -50.
TEST_F(WidgetTest, DialogBoxLaysOutAroundItsCentre) {
    addFrame("title.png", 30, 30);
    addFrame("body.png", 30, 30);
    struct Case {
        int align;
        // The caption sits at the height of the title bar. Left alignment starts it at -250, which
        // is 50 points inside the left edge at -300; an alignment of 0 leaves it at the origin.
        eng::Vec2 captionAt;
        eng::Vec2 captionAnchor;
    } cases[] = {
        {MyDialogBox::kAlignCentre, eng::Vec2(0, 200), eng::Vec2(0.5f, 0.5f)},
        {MyDialogBox::kAlignLeft, eng::Vec2(-250, 200), eng::Vec2(0, 0.5f)},
        {0, eng::Vec2(0, 0), eng::Vec2(0.5f, 0.5f)},  // the label's own anchor
    };
    for (const Case& c : cases) {
        auto box = MyDialogBox::create(c.align, "title.png", eng::Size(600, 100), "body.png",
                                       eng::Size(600, 400), "Hello", 40);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->getContentSize(), eng::Size(600, 500));
        eng::Node* title = box->getChildByTag(MyDialogBox::kTitleTag);
        eng::Node* body = box->getChildByTag(MyDialogBox::kBodyTag);
        eng::Node* caption = box->getChildByTag(MyDialogBox::kCaptionTag);
        ASSERT_TRUE(title && body && caption);
        EXPECT_EQ(title->getPosition(), eng::Vec2(0, 200));
        EXPECT_EQ(title->getContentSize(), eng::Size(600, 100));
        EXPECT_EQ(body->getPosition(), eng::Vec2(0, -50));
        // The body's top edge meets the title bar's bottom edge.
        EXPECT_FLOAT_EQ(body->getBoundingBox().getMaxY(), title->getBoundingBox().getMinY());
        EXPECT_EQ(caption->getPosition(), c.captionAt) << c.align;
        EXPECT_EQ(caption->getAnchorPoint(), c.captionAnchor) << c.align;
        EXPECT_EQ(caption->getColor(), eng::Color3B::WHITE);
    }
}

TEST_F(WidgetTest, DialogBoxScaleLeavesTheFrameAlone) {
    addFrame("title.png", 30, 30);
    addFrame("body.png", 30, 30);
    auto box =
        MyDialogBox::create(1, "title.png", eng::Size(600, 100), "body.png", eng::Size(600, 400), "Hi", 40);
    auto own = eng::Node::create();
    auto tagged = eng::Node::create();
    box->addChild(own);
    // A child with a tag of its own is still content: the scale must spare just the three frame
    // parts.
    box->addChild(tagged, 0, 5);
    box->setDialogBoxScale(0.8f);
    EXPECT_FLOAT_EQ(own->getScale(), 0.8f);
    EXPECT_FLOAT_EQ(tagged->getScale(), 0.8f);
    for (int tag : {MyDialogBox::kTitleTag, MyDialogBox::kBodyTag, MyDialogBox::kCaptionTag}) {
        // Scaling these as well would break the seam between title and body.
        EXPECT_FLOAT_EQ(box->getChildByTag(tag)->getScale(), 1.0f) << tag;
    }
}
