// Touches (priority, claiming, swallowing, multi-touch, eligibility), keys, key-bound touches
// and custom events.

#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace eng;
using enginetest::EngineTest;

namespace {
// A listener on a node that records "<name> <phase> <id>" and claims when told to.
struct Probe {
    // Borrowed from the test; the callbacks below write to it.
    std::vector<std::string>* log;
    // Handed back so that a test can disable the listener or look at its claims.
    RefPtr<TouchListener> listener;
};

// Registers a touch listener on the node that logs each phase under the given name. `claim` is
// what its began handler returns, and it decides whether the later phases of that touch arrive.
// `swallow` decides whether a claimed touch is kept from the listeners behind.
Probe listen(Node* node, const std::string& name, std::vector<std::string>* log, bool claim, bool swallow) {
    auto l = TouchListener::create();
    l->setSwallowTouches(swallow);
    // Copies everything, since the listener outlives this call. The log is a pointer, so the copy
    // still writes to the test's vector.
    l->onTouchBegan = [=](Touch* t, Event* e) {
        // While a listener runs, the event must name the node it was registered on.
        EXPECT_EQ(e->getCurrentTarget(), node);
        log->push_back(name + " began " + std::to_string(t->getID()));
        return claim;
    };
    l->onTouchMoved = [=](Touch* t, Event*) {
        log->push_back(name + " moved " + std::to_string(t->getID()));
    };
    l->onTouchEnded = [=](Touch* t, Event*) {
        log->push_back(name + " ended " + std::to_string(t->getID()));
    };
    l->onTouchCancelled = [=](Touch* t, Event*) {
        log->push_back(name + " cancelled " + std::to_string(t->getID()));
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    return {log, l};
}
}  // namespace

class Touches : public EngineTest {
protected:
    // Children with a higher z are drawn later, and for equal z the one added later is. The touch
    // order in the tests below follows from that.
    RefPtr<Node> add(Node* parent, int z) {
        auto n = Node::create();
        parent->addChild(n, z);
        return n;
    }
    std::vector<std::string> log;
};

TEST_F(Touches, FrontMostHearsFirstAndSwallowingStopsTheRest) {
    auto back = add(scene.get(), 0);
    auto front = add(scene.get(), 0);   // same z, added later: drawn later
    auto top = add(back.get(), 10);     // inside back, but back is drawn before front
    auto under = add(front.get(), -1);  // drawn before its parent
    listen(back.get(), "back", &log, false, false);
    listen(front.get(), "front", &log, false, false);
    listen(top.get(), "top", &log, false, false);
    listen(under.get(), "under", &log, true, true);
    // Drawing goes back, top, under, front, and touches go the other way. The front node hears the
    // touch and declines, then the one under it claims and swallows it, so top and back hear
    // nothing.
    dispatcher()->handleTouchBegan(0, Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"front began 0", "under began 0"}));

    log.clear();
    // The front node heard the start but did not claim it, so the rest of the touch goes to the
    // claimer alone.
    dispatcher()->handleTouchMoved(0, Vec2(2, 2));
    dispatcher()->handleTouchEnded(0, Vec2(3, 3));
    EXPECT_EQ(log, (std::vector<std::string>{"under moved 0", "under ended 0"}));
}

// Claiming alone does not stop a touch. Both listeners claim it, and both then get its end, in the
// same front-to-back order.
TEST_F(Touches, ClaimedWithoutSwallowingLetsOthersSeeBeganToo) {
    auto a = add(scene.get(), 1);
    auto b = add(scene.get(), 0);
    listen(a.get(), "a", &log, true, false);
    listen(b.get(), "b", &log, true, false);
    dispatcher()->handleTouchBegan(3, Vec2());
    dispatcher()->handleTouchEnded(3, Vec2());
    EXPECT_EQ(log, (std::vector<std::string>{"a began 3", "b began 3", "a ended 3", "b ended 3"}));
}

TEST_F(Touches, MultiTouchIdsAreClaimedIndependently) {
    auto stick = add(scene.get(), 0);
    auto button = add(scene.get(), 1);
    auto stickProbe = listen(stick.get(), "stick", &log, true, true);
    // The button claims only touches on the right half.
    auto l = TouchListener::create();
    l->setSwallowTouches(true);
    // Returning false for the left half passes the touch on to the stick behind. On the right half
    // the touch is claimed and swallowed, which is why the stick never logs touch 1.
    l->onTouchBegan = [&](Touch* t, Event*) { return t->getLocation().x > 960; };
    l->onTouchEnded = [&](Touch* t, Event*) { log.push_back("button ended " + std::to_string(t->getID())); };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, button.get());

    dispatcher()->handleTouchBegan(0, Vec2(100, 100));   // stick
    dispatcher()->handleTouchBegan(1, Vec2(1800, 100));  // button
    dispatcher()->handleTouchMoved(0, Vec2(150, 120));
    // The button has no moved handler, so this step leaves no entry.
    dispatcher()->handleTouchMoved(1, Vec2(1810, 100));
    dispatcher()->handleTouchEnded(1, Vec2(1810, 100));
    dispatcher()->handleTouchMoved(0, Vec2(160, 120));
    // Ending touch 1 must leave touch 0 alive and still bound to the stick.
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 1u);
    dispatcher()->handleTouchEnded(0, Vec2(160, 120));
    EXPECT_EQ(log, (std::vector<std::string>{"stick began 0", "stick moved 0", "button ended 1",
                                             "stick moved 0", "stick ended 0"}));
    // Once the touch has ended, the listener may not hold on to its claim.
    EXPECT_TRUE(stickProbe.listener->getClaimedTouches().empty());
}

TEST_F(Touches, TouchKeepsStartPreviousAndCurrentLocation) {
    auto n = add(scene.get(), 0);
    std::vector<Vec2> seen;
    auto l = TouchListener::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchMoved = [&](Touch* t, Event*) {
        // Overwritten by every move, so the check sees the second one: previous (20, 15), current
        // (25, 30) and a delta of (5, 15). The start stays at (10, 10) throughout.
        seen = {t->getStartLocation(), t->getPreviousLocation(), t->getLocation(), t->getDelta()};
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, n.get());
    dispatcher()->handleTouchBegan(0, Vec2(10, 10));
    dispatcher()->handleTouchMoved(0, Vec2(20, 15));
    dispatcher()->handleTouchMoved(0, Vec2(25, 30));
    EXPECT_EQ(seen, (std::vector<Vec2>{{10, 10}, {20, 15}, {25, 30}, {5, 15}}));
}

TEST_F(Touches, PausedInvisibleAndDetachedNodesHearNothing) {
    auto paused = add(scene.get(), 0);
    auto hiddenParent = add(scene.get(), 0);
    auto hiddenChild = add(hiddenParent.get(), 0);
    auto detached = Node::create();
    // The lowest z makes this node the last to be asked, so every other listener would have had
    // its turn before it.
    auto live = add(scene.get(), -5);
    listen(paused.get(), "paused", &log, true, false);
    listen(hiddenChild.get(), "hidden", &log, true, false);
    listen(detached.get(), "detached", &log, true, false);
    auto disabled = listen(live.get(), "disabled", &log, true, false);
    listen(live.get(), "live", &log, true, false);
    // Two listeners sit on the same node and one is switched off, so enabling is a matter of the
    // listener and not of the node.
    disabled.listener->setEnabled(false);
    paused->pause();
    // Hiding the parent is enough to silence the child, which is itself still visible.
    hiddenParent->setVisible(false);
    dispatcher()->handleTouchBegan(0, Vec2());
    EXPECT_EQ(log, (std::vector<std::string>{"live began 0"}));

    // A claimer that is paused meanwhile hears nothing more, and its claim still ends.
    log.clear();
    live->pause();
    dispatcher()->handleTouchEnded(0, Vec2());
    EXPECT_TRUE(log.empty());
    live->resume();
    paused->resume();
    // Both resumed nodes hear the new touch in order of z, 0 before -5. The hidden, detached and
    // disabled ones stay silent.
    dispatcher()->handleTouchBegan(1, Vec2());
    EXPECT_EQ(log, (std::vector<std::string>{"paused began 1", "live began 1"}));
}

TEST_F(Touches, ListenersRemovedOrAddedDuringDispatchAndWithTheirNode) {
    auto a = add(scene.get(), 2);
    auto b = add(scene.get(), 1);
    auto c = add(scene.get(), 0);
    auto late = add(scene.get(), 3);
    auto l = TouchListener::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("a began");
        // The second node is next in the running dispatch. The local reference keeps it alive, so
        // it is the removal from the scene that must silence it.
        b->removeFromParent();  // its listener goes with it
        // This node has the highest z, yet its listener joins during the dispatch and must wait
        // for the next touch.
        listen(late.get(), "late", &log, false, false);
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, a.get());
    listen(b.get(), "b", &log, false, false);
    listen(c.get(), "c", &log, false, false);
    dispatcher()->handleTouchBegan(0, Vec2());
    dispatcher()->handleTouchEnded(0, Vec2());
    EXPECT_EQ(log, (std::vector<std::string>{"a began", "c began 0"}));
    log.clear();
    // Taken out before the second touch, as its handler would otherwise register the late listener
    // again.
    dispatcher()->removeEventListener(l.get());
    dispatcher()->handleTouchBegan(1, Vec2());
    EXPECT_EQ(log, (std::vector<std::string>{"late began 1", "c began 1"}));
}

TEST_F(Touches, FixedPrioritiesSurroundTheSceneGraph) {
    auto n = add(scene.get(), 0);
    listen(n.get(), "node", &log, false, false);
    // Registered out of order on purpose. Dispatch sorts by value: negative priorities in
    // ascending order, then the scene's nodes, then the positive ones.
    for (int priority : {5, -3, -8, 2}) {
        auto l = TouchListener::create();
        // The priority is copied because the listener outlives this pass of the loop.
        l->onTouchBegan = [this, priority](Touch*, Event*) {
            log.push_back("fixed " + std::to_string(priority));
            return false;
        };
        dispatcher()->addEventListenerWithFixedPriority(l, priority);
    }
    dispatcher()->handleTouchBegan(0, Vec2());
    EXPECT_EQ(log, (std::vector<std::string>{"fixed -8", "fixed -3", "node began 0", "fixed 2", "fixed 5"}));
}

TEST_F(Touches, CancelAllTouchesCancelsClaimedTouches) {
    auto n = add(scene.get(), 0);
    listen(n.get(), "n", &log, true, true);
    dispatcher()->handleTouchBegan(4, Vec2());
    dispatcher()->cancelAllTouches();
    // Cancelling has already finished touch 4, so its later end reaches nobody.
    dispatcher()->handleTouchEnded(4, Vec2());
    EXPECT_EQ(log, (std::vector<std::string>{"n began 4", "n cancelled 4"}));
}

// Keys go in through the same dispatcher as touches, so the engine fixture is enough.
class Keys : public EngineTest {};

TEST_F(Keys, KeyListenersHearPressAndReleaseOnceAndBackKeyByName) {
    auto n = Node::create();
    scene->addChild(n);
    std::vector<std::string> log;
    auto l = EventListenerKeyboard::create();
    l->onKeyPressed = [&](KeyCode k, Event*) { log.push_back(std::string("down ") + keyCodeName(k)); };
    l->onKeyReleased = [&](KeyCode k, Event*) { log.push_back(std::string("up ") + keyCodeName(k)); };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, n.get());
    // The name "escape" maps to the back key, so the KEY_BACK press below repeats a key that is
    // already down and is dropped.
    dispatcher()->handleKeyPressed(keyCodeFromName("escape"));
    dispatcher()->handleKeyPressed(KeyCode::KEY_BACK);  // a repeat
    dispatcher()->handleKeyReleased(KeyCode::KEY_BACK);
    // A release without a press before it is ignored.
    dispatcher()->handleKeyReleased(KeyCode::KEY_W);  // never went down
    EXPECT_EQ(log, (std::vector<std::string>{"down BACK", "up BACK"}));
    EXPECT_EQ(keyCodeFromName("w"), KeyCode::KEY_W);
    EXPECT_EQ(keyCodeFromName("UP"), KeyCode::KEY_UP_ARROW);
    // An unknown name gives KEY_NONE rather than an error.
    EXPECT_EQ(keyCodeFromName("nonsense"), KeyCode::KEY_NONE);
}

TEST_F(Keys, BoundKeysDriveVirtualTouchesThroughTheSameDispatch) {
    auto n = Node::create();
    scene->addChild(n);
    std::vector<std::string> log;
    auto l = TouchListener::create();
    auto where = [&](const char* phase, Touch* t) {
        char text[64];
        // Rounds to whole units, so a diagonal position of 370.7 is logged as 371.
        std::snprintf(text, sizeof text, "%s %.0f,%.0f", phase, t->getLocation().x, t->getLocation().y);
        log.push_back(text);
    };
    l->onTouchBegan = [&](Touch* t, Event*) {
        where("began", t);
        return true;
    };
    l->onTouchMoved = [&](Touch* t, Event*) { where("moved", t); };
    l->onTouchEnded = [&](Touch* t, Event*) { where("ended", t); };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, n.get());

    dispatcher()->bindKeyToTouch(KeyCode::KEY_SPACE, Vec2(1700, 200));
    // The four keys act as one stick: a touch that starts at (300, 300) and is pulled up to 100
    // units away.
    dispatcher()->bindKeysToDrag(KeyCode::KEY_UP_ARROW, KeyCode::KEY_DOWN_ARROW, KeyCode::KEY_LEFT_ARROW,
                                 KeyCode::KEY_RIGHT_ARROW, Vec2(300, 300), 100);
    // The same centre as the arrows, so both sets of keys steer one touch instead of starting two.
    dispatcher()->bindKeysToDrag(KeyCode::KEY_W, KeyCode::KEY_S, KeyCode::KEY_A, KeyCode::KEY_D,
                                 Vec2(300, 300), 100);

    dispatcher()->handleKeyPressed(KeyCode::KEY_SPACE);
    // The first direction key starts the touch at the centre and then moves it, hence "began
    // 300,300" followed by "moved 300,400".
    dispatcher()->handleKeyPressed(KeyCode::KEY_UP_ARROW);
    dispatcher()->handleKeyPressed(KeyCode::KEY_D);  // WASD shares the arrows' stick
    // With Up and D held the pull is diagonal and keeps its length of 100: 300 + 100 / sqrt(2) is
    // about 371 on both axes. Letting go of Up leaves D alone, so the touch moves to (400, 300).
    dispatcher()->handleKeyReleased(KeyCode::KEY_UP_ARROW);
    dispatcher()->handleKeyReleased(KeyCode::KEY_SPACE);
    // The last held direction ends the touch where it is, at (400, 300), without a move back to
    // the centre.
    dispatcher()->handleKeyReleased(KeyCode::KEY_D);
    EXPECT_EQ(log,
              (std::vector<std::string>{"began 1700,200", "began 300,300", "moved 300,400", "moved 371,371",
                                        "moved 400,300", "ended 1700,200", "ended 400,300"}));
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);
}

class CustomEvents : public EngineTest {};

TEST_F(CustomEvents, NamedListenersGetTheUserData) {
    // The dispatcher passes its address as untyped user data, so every "prize" listener has to
    // cast it back to int.
    int payload = 42;
    std::vector<int> got;
    dispatcher()->addCustomEventListener(
        "prize", [&](EventCustom* e) { got.push_back(*static_cast<int*>(e->getUserData())); });
    // The returned pointer serves as the handle for removing this one listener later.
    auto* other = dispatcher()->addCustomEventListener("other", [&](EventCustom*) { got.push_back(-1); });
    auto n = Node::create();
    scene->addChild(n);
    auto onNode = EventListenerCustom::create(
        "prize", [&](EventCustom* e) { got.push_back(*static_cast<int*>(e->getUserData()) + 1); });
    dispatcher()->addEventListenerWithSceneGraphPriority(onNode, n.get());
    dispatcher()->dispatchCustomEvent("prize", &payload);
    EXPECT_EQ(got, (std::vector<int>{43, 42}));  // nodes before fixed priority 1
    // Hiding a node silences its custom listeners too, so the next "prize" adds a single 42.
    n->setVisible(false);
    dispatcher()->removeEventListener(other);
    dispatcher()->dispatchCustomEvent("prize", &payload);
    // The listener for this name was just removed, so no -1 may show up.
    dispatcher()->dispatchCustomEvent("other", &payload);
    EXPECT_EQ(got, (std::vector<int>{43, 42, 42}));
    // Removes by name. The size stays at 3, which shows that the last dispatch reached nobody.
    dispatcher()->removeCustomEventListeners("prize");
    dispatcher()->dispatchCustomEvent("prize", &payload);
    EXPECT_EQ(got.size(), 3u);
}
