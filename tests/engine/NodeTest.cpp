// Scene-graph behaviour: drawing order, geometry, life cycle, cascading, safe removal, frees.

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/actions/MoveBy.h"
#include "engine/scene/Layer.h"

using namespace eng;
using enginetest::EngineTest;
using enginetest::RecordingNode;

namespace enginetest {
// A class of the test's own, to check the names the headless dump reports.
class SnakeLikeNode : public Node {
public:
    static RefPtr<SnakeLikeNode> create() { return RefPtr<SnakeLikeNode>(new SnakeLikeNode()); }
};
}  // namespace enginetest

// Siblings are sorted by z with ties in order of adding, and the parent draws itself between its
// negative children and the others. Here b and e (-1) come before root, then d (0), then a and c
// (1). The hidden node and the child below it are missing from the record, since an invisible node
// takes its whole subtree with it.
TEST(NodeOrder, VisitDrawsNegativeZThenSelfThenRestWithEqualZInInsertionOrder) {
    std::vector<std::string> drawn;
    auto root = RecordingNode::create("root", &drawn);
    root->addChild(RecordingNode::create("a", &drawn), 1);
    root->addChild(RecordingNode::create("b", &drawn), -1);
    root->addChild(RecordingNode::create("c", &drawn), 1);
    root->addChild(RecordingNode::create("d", &drawn), 0);
    root->addChild(RecordingNode::create("e", &drawn), -1);
    auto hidden = RecordingNode::create("hidden", &drawn);
    hidden->addChild(RecordingNode::create("under-hidden", &drawn));
    hidden->setVisible(false);
    root->addChild(hidden, 5);

    root->visit(enginetest::noRenderer(), Transform::IDENTITY);
    EXPECT_EQ(drawn, (std::vector<std::string>{"b", "e", "root", "d", "a", "c"}));
    // getChildren keeps the order of adding (what the dump lists), whatever was drawn.
    std::vector<std::string> added;
    for (auto& child : root->getChildren()) added.push_back(child->getName());
    EXPECT_EQ(added, (std::vector<std::string>{"a", "b", "c", "d", "e", "hidden"}));

    // A changed z goes behind the others of its new z.
    drawn.clear();
    root->getChildByName("a")->setLocalZOrder(0);
    root->visit(enginetest::noRenderer(), Transform::IDENTITY);
    EXPECT_EQ(drawn, (std::vector<std::string>{"b", "e", "root", "d", "a", "c"}));
    drawn.clear();
    root->getChildByName("d")->setLocalZOrder(1);
    root->visit(enginetest::noRenderer(), Transform::IDENTITY);
    EXPECT_EQ(drawn, (std::vector<std::string>{"b", "e", "root", "a", "c", "d"}));
}

// The box is the axis-aligned rectangle, in the parent's space, around the content after scaling
// and turning about the anchor. At 45 degrees the 100 x 50 content spans (100 + 50) * 0.7071 =
// 106.066 both ways, and half of that, 53.033, lies on either side of the centre. A negative scale
// mirrors the content, but the box must still come out with a positive width.
TEST(NodeGeometry, BoundingBoxFollowsAnchorScaleAndRotation) {
    struct Case {
        Vec2 anchor;
        float scaleX, scaleY, rotation;
        Rect expected;
    };
    // A 100 x 50 node at (200, 100).
    const Case cases[] = {
        {{0, 0}, 1, 1, 0, {200, 100, 100, 50}},
        {{0.5f, 0.5f}, 1, 1, 0, {150, 75, 100, 50}},
        {{0.5f, 0.5f}, 2, 1, 0, {100, 75, 200, 50}},
        {{0.5f, 0.5f}, 1, 1, 90, {175, 50, 50, 100}},
        {{0, 0}, 1, 1, 90, {200, 0, 50, 100}},  // clockwise: the content swings below the anchor
        {{0.5f, 0.5f}, 1, 1, 45, {200 - 53.033f, 100 - 53.033f, 106.066f, 106.066f}},
        {{0.5f, 0.5f}, -1, 1, 0, {150, 75, 100, 50}},
    };
    for (const Case& c : cases) {
        auto node = Node::create();
        node->setContentSize(Size(100, 50));
        node->setPosition(200, 100);
        node->setAnchorPoint(c.anchor);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        Rect box = node->getBoundingBox();
        // Adds the case's values to a failure message, as the checks below would otherwise not
        // tell which entry of the table failed.
        SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << " scale " << c.scaleX);
        EXPECT_NEAR(box.getMinX(), c.expected.getMinX(), 1e-3);
        EXPECT_NEAR(box.getMinY(), c.expected.getMinY(), 1e-3);
        EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3);
        EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3);
    }
}

// Uses a moved and scaled parent with a turned child, so a conversion that skips a level or
// applies the steps in the wrong order gives a different point. For the anchor the sum is 100 + 50
// * 2 = 200 across and 100 + 0 * 2 = 100 up.
TEST(NodeGeometry, ConversionsBetweenNodeAndWorldSpaceAreInverse) {
    auto parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2.0f);
    auto child = Node::create();
    child->setContentSize(Size(10, 10));
    child->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    child->setPosition(50, 0);
    child->setRotation(90);
    parent->addChild(child);

    // The child's anchor sits at parent (50, 0) = world (200, 100).
    Vec2 anchorWorld = child->convertToWorldSpaceAR(Vec2::ZERO);
    EXPECT_NEAR(anchorWorld.x, 200, 1e-4);
    EXPECT_NEAR(anchorWorld.y, 100, 1e-4);
    // Its local +x points down the screen after a clockwise quarter turn (scaled by 2).
    Vec2 right = child->convertToWorldSpaceAR(Vec2(1, 0));
    EXPECT_NEAR(right.x, 200, 1e-4);
    EXPECT_NEAR(right.y, 98, 1e-4);
    // There and back through the same node must give the starting point, whatever turn and scale
    // lie between.
    Vec2 back = child->convertToNodeSpace(child->convertToWorldSpace(Vec2(3, 7)));
    EXPECT_NEAR(back.x, 3, 1e-4);
    EXPECT_NEAR(back.y, 7, 1e-4);
}

TEST(NodeChildren, TagsNamesAndParentsAndDoubleAdds) {
    auto root = Node::create();
    auto a = Node::create();
    // The second argument is the z order and the third the tag that getChildByTag looks for.
    root->addChild(a, 0, 7);
    EXPECT_EQ(root->getChildByTag(7), a.get());
    EXPECT_EQ(root->getChildByTag(8), nullptr);
    EXPECT_EQ(a->getParent(), root.get());
    auto other = Node::create();
    other->addChild(a);  // refused: it has a parent
    EXPECT_EQ(a->getParent(), root.get());
    EXPECT_EQ(other->getChildrenCount(), 0u);
    a->addChild(other);
    // At this point root holds a and a holds other, so root below other would close a ring of
    // parents.
    other->addChild(root);  // a cycle: refused
    EXPECT_EQ(root->getParent(), nullptr);
    a->removeAllChildren();
    EXPECT_TRUE(a->getChildrenInDrawingOrder().empty());
    EXPECT_EQ(other->getParent(), nullptr);
    a->removeFromParent();
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    // Only the local variable still holds the node: the parent gave up its reference, and the
    // refused add to the other node left none behind.
    EXPECT_EQ(a->getReferenceCount(), 1u);
}

TEST(NodeNames, DynamicClassNameWithoutEngineNamespace) {
    EXPECT_EQ(Node::create()->getClassName(), "Node");
    EXPECT_EQ(Layer::create()->getClassName(), "Layer");
    // Only the engine's own namespace is cut off; a class from another namespace keeps its full
    // name.
    EXPECT_EQ(enginetest::SnakeLikeNode::create()->getClassName(), "enginetest::SnakeLikeNode");
}

// A parent's opacity and colour multiply into those of its children only while the matching
// cascade switch on the parent is on. With 128 on both, the child shows 128 * 128 / 255, which is
// 64 in whole numbers. Switching the cascade off again brings back the child's own 128, so the
// child's set value is never overwritten by the displayed one.
TEST(NodeColour, CascadingOpacityAndColourReachTheDisplayedValues) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);  // plain nodes do not cascade
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 0, 128));
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

// The fixture supplies a running scene and frames(n), which advances it by n frames. The values
// expected below rest on a step of 1/60 second: a one-second move is half done after 30 frames.
class NodeLife : public EngineTest {};

TEST_F(NodeLife, EnterAndExitReachTheWholeSubtree) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    EXPECT_FALSE(child->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(child->isRunning());
    parent->removeFromParent();
    EXPECT_FALSE(child->isRunning());
}

TEST_F(NodeLife, RemovalWithCleanupStopsActionsAndTimersWithoutItKeepsThem) {
    auto kept = Node::create();
    auto cleaned = Node::create();
    for (auto* n : {kept.get(), cleaned.get()}) {
        scene->addChild(RefPtr<Node>(n));
        n->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
        n->schedule([](float) {}, 0.5f, "tick");
    }
    // Without cleanup the node leaves the scene but its action and timer stay attached, waiting.
    // The plain removal on the next line discards them.
    kept->removeFromParentAndCleanup(false);
    cleaned->removeFromParent();
    EXPECT_EQ(kept->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(kept->isScheduled("tick"));
    EXPECT_EQ(cleaned->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(cleaned->isScheduled("tick"));
    // Outside the running scene nothing advances; back inside, it goes on.
    frames(30);
    EXPECT_FLOAT_EQ(kept->getPositionX(), 0.0f);
    scene->addChild(kept);
    frames(30);
    // The 30 frames spent outside the scene do not count, so the move stands at half of its 10
    // units rather than at the end.
    EXPECT_NEAR(kept->getPositionX(), 5.0f, 1e-4);
}

TEST_F(NodeLife, PauseStopsActionsTimersAndUpdatesUntilResume) {
    auto node = RecordingNode::create("n");
    scene->addChild(node);
    node->scheduleUpdate();
    int fired = 0;
    // An interval of zero fires once in each frame, so this counter can be compared directly with
    // the node's update count.
    node->schedule([&](float) { ++fired; }, 0.0f, "each");
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    frames(10);
    node->pause();
    frames(10);
    EXPECT_EQ(node->updates, 10);
    EXPECT_EQ(fired, 10);
    // The move covers 60 units in 60 frames, one per frame, so the ten paused frames must leave it
    // at 10. After resuming it goes on from there to 20 without catching up.
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-4);
    node->resume();
    frames(10);
    EXPECT_EQ(node->updates, 20);
    EXPECT_EQ(fired, 20);
    EXPECT_NEAR(node->getPositionX(), 20.0f, 1e-4);
}

// Changes the set of updated nodes from inside an update. Removed nodes must stay in memory until
// the frame ends, because one of them is still running its own callback, and a node added
// meanwhile must wait for the next frame.
TEST_F(NodeLife, RemovingNodesDuringUpdateIsSafeAndFreesAtFrameEnd) {
    int freed = 0;
    std::vector<RefPtr<RecordingNode>> nodes;
    for (int i = 0; i < 5; ++i) {
        auto n = RecordingNode::create("n" + std::to_string(i), nullptr, &freed);
        scene->addChild(n);
        n->scheduleUpdate();
        nodes.push_back(n);
    }
    // Node 1 removes itself, the node after it and the one before it; node 4 adds a new one.
    bool freedDuringFrame = true;
    nodes[1]->onUpdate = [&](float) {
        nodes[0]->removeFromParent();
        nodes[2]->removeFromParent();
        nodes[1]->removeFromParent();
        nodes.clear();  // drops the last outside references mid-update
        freedDuringFrame = freed > 0;
    };
    RefPtr<RecordingNode> late;
    // A plain pointer is kept because node 1's callback empties the vector. The scene still holds
    // node 4, so the pointer stays valid until the children are removed at the end.
    RecordingNode* fourth = nodes[4].get();
    // This callback runs in both frames, so the test on late keeps it from adding a second node.
    fourth->onUpdate = [&](float) {
        if (!late) {
            late = RecordingNode::create("late");
            scene->addChild(late);
            late->scheduleUpdate();
        }
    };
    frames(1);
    EXPECT_FALSE(freedDuringFrame);
    EXPECT_EQ(freed, 3);
    EXPECT_EQ(scene->getChildrenCount(), 3u);  // nodes 3, 4 and the late one
    EXPECT_EQ(late->updates, 0);               // it starts with the next frame
    frames(1);
    EXPECT_EQ(late->updates, 1);
    EXPECT_EQ(fourth->updates, 2);
    scene->removeAllChildren();  // the nodes left count into freed, which ends with this test
}

TEST_F(NodeLife, ReparentingInOneFrameKeepsTheNode) {
    int freed = 0;
    auto a = Node::create();
    auto b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    // Deliberately not a counted reference: once the block below ends, the parent is the only
    // holder, so a lost reference during the move would show up in freed.
    RecordingNode* moving = nullptr;
    {
        auto n = RecordingNode::create("moving", nullptr, &freed);
        moving = n.get();
        a->addChild(n);
    }
    a->scheduleOnce(
        [&](float) {
            // Holds the node while it has no parent, between leaving the one and joining the
            // other.
            RefPtr<Node> keep(moving);
            moving->removeFromParent();
            b->addChild(keep);
        },
        0.0f, "move");
    frames(2);
    EXPECT_EQ(freed, 0);
    EXPECT_EQ(moving->getParent(), b.get());
    EXPECT_TRUE(moving->isRunning());
    scene->removeAllChildren();  // the moved node counts into freed, which ends with this test
}
