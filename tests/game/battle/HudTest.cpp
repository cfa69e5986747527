// Joystick, speed-up button, mini-map and the live ranking, driven through real touches.

#include "BattleFixture.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "game/hud/Rocker.h"
#include "game/profile/UserInfo.h"

namespace {

// Drives the controls by sending touches to the director's dispatcher and reading the result off
// the snake, the knob or the button. The ranking and mini-map tests need no touches: they set
// kills, status or a position and call the update by hand before looking at the rows or the
// marker.
class Hud : public EmptyBattle {
protected:
    eng::EventDispatcher* events() { return eng::Director::getInstance()->getEventDispatcher(); }
    Rocker* rocker() { return dynamic_cast<Rocker*>(hud()->getChildByTag(1)); }
    const eng::Vec2 button{1920 - 210, 210};
};

// The finger is (300, 400) from the centre at (210, 210), a length of 500. Divided by that length
// it gives the direction (0.6, 0.8), and times the radius 125 the knob offset (75, 100).
TEST_F(Hud, JoystickClampsTheKnobAndHandsOnUnitDirections) {
    Snake* snake = placePlayer({3000, 3000});
    events()->handleTouchBegan(1, {210, 210});
    events()->handleTouchMoved(1, {210 + 300, 210 + 400});  // 500 px away, beyond the 125 px ring
    EXPECT_NEAR(rocker()->getKnob()->getPositionX(), 75.0f, 1e-3);
    EXPECT_NEAR(rocker()->getKnob()->getPositionY(), 100.0f, 1e-3);
    EXPECT_NEAR(snake->getNextDir().x, 0.6f, 1e-6);
    EXPECT_NEAR(snake->getNextDir().y, 0.8f, 1e-6);
    events()->handleTouchMoved(1, {210, 210});  // exactly on the centre: the zero vector
    EXPECT_EQ(snake->getNextDir(), eng::Vec2(0, 0));
    // Replaces the zero heading, so that the release has a real direction to keep.
    events()->handleTouchMoved(1, {210, 300});
    events()->handleTouchEnded(1, {210, 300});
    EXPECT_EQ(rocker()->getKnob()->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(snake->getNextDir(), eng::Vec2(0, 1));  // release keeps the heading

    // Where the touch starts decides: it begins at x = 1620 and only then slides over to the
    // joystick's side.
    events()->handleTouchBegan(2, {1920 - 300, 500});  // the button strip never steers
    events()->handleTouchMoved(2, {300, 500});
    events()->handleTouchEnded(2, {300, 500});
    EXPECT_EQ(snake->getNextDir(), eng::Vec2(0, 1));
}

// The finger is 190 above the centre, so the knob stands at its limit of 125. Taking the player
// off must clear the steered object at once, because the finger's release still arrives
// afterwards.
TEST_F(Hud, TheKnobRecentresWhenThePlayerLeavesUnderAHeldFinger) {
    placePlayer({3000, 3000});
    events()->handleTouchBegan(1, {210, 210});
    events()->handleTouchMoved(1, {210, 400});
    ASSERT_NEAR(rocker()->getKnob()->getPositionY(), 125.0f, 1e-3);
    world()->takePlayerOff();
    EXPECT_EQ(rocker()->getControlObj(), nullptr);
    EXPECT_EQ(rocker()->getKnob()->getPosition(), eng::Vec2(0, 0));
    events()->handleTouchEnded(1, {210, 400});
}

TEST_F(Hud, SpeedUpIsRefusedWhileTooShortAndReleasedSafelyAfterDeath) {
    Snake* snake = placePlayer({3000, 3000});
    events()->handleTouchBegan(1, button);
    events()->handleTouchEnded(1, button);
    EXPECT_FALSE(hud()->speedUpHeld);
    EXPECT_EQ(snake->getCurSpeedScale(), 1);

    // Four segments without points were refused above; with points to spare the same press doubles
    // the speed scale.
    snake->setGrowthPoints(5);
    events()->handleTouchBegan(2, button);
    EXPECT_TRUE(hud()->speedUpHeld);
    EXPECT_EQ(snake->getCurSpeedScale(), 2);
    EXPECT_EQ(hud()->speedUpButton->getDumpFrameName(), "speedup02.png");

    // Death comes while the finger is down, so the release must reset the button and the held flag
    // on its own.
    snake->setStatus(Snake::STATUS::DEAD);
    events()->handleTouchEnded(2, button);
    EXPECT_FALSE(hud()->speedUpHeld);
    EXPECT_EQ(hud()->speedUpButton->getDumpFrameName(), "speedup01.png");
    EXPECT_EQ(snake->getCurSpeedScale(), 2);  // a dead snake is left alone
}

TEST_F(Hud, MiniMapMarkerSpansTheCompass) {
    eng::Size map = world()->getMapSize();
    hud()->setPlayerPos({0, 0});
    EXPECT_EQ(hud()->playerMarker->getPosition(), eng::Vec2(0, 0));
    hud()->setPlayerPos({map.width, map.height});
    EXPECT_EQ(hud()->playerMarker->getPosition(),
              eng::Vec2(hud()->compassSize.width, hud()->compassSize.height));
    hud()->removePlayer();
    hud()->setPlayerPos({0, 0});  // harmless once removed
    EXPECT_EQ(hud()->playerMarker, nullptr);
}

// Kills are 5 for the player and 5, 9, 1 for a, b, c, which gives b, player, a, c: at equal kills
// the player stays ahead of a.
TEST_F(Hud, RankingOrdersByKillsKeepingTiesAndShowsThePlayerInRed) {
    Snake* player = placePlayer({3000, 3000});
    player->setBreakNum(5);
    EnemySnake* a = placeEnemy({5000, 5000});
    EnemySnake* b = placeEnemy({6000, 5000});
    EnemySnake* c = placeEnemy({7000, 5000});
    a->setBreakNum(5);
    b->setBreakNum(9);
    c->setBreakNum(1);
    world()->updateRanklist();
    const auto& rows = hud()->rankList;
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].name, b->getName());
    EXPECT_TRUE(rows[1].isPlayer);
    EXPECT_EQ(rows[1].name, "Tester");
    EXPECT_EQ(rows[2].name, a->getName());
    EXPECT_EQ(rows[3].name, c->getName());

    auto cell = hud()->tableCellAtIndex(hud()->rankTable, 1);
    EXPECT_EQ(cell->getChildByTag(3)->getColor(), eng::Color3B(255, 0, 0));
    cell = hud()->tableCellAtIndex(hud()->rankTable, 3);
    EXPECT_EQ(cell->getChildByTag(3)->getColor(), eng::Color3B(150, 150, 150));

    player->setStatus(Snake::STATUS::DEAD);
    world()->updateRanklist();
    EXPECT_EQ(hud()->rankList.size(), 3u);
}

// Going from 13 rows to 12 shortens the table's content, so the first row is measured in world
// space, where a shifted scroll offset would show.
TEST_F(Hud, BestRowStaysAtTheTopWhenRowsComeAndGo) {
    Snake* player = placePlayer({3000, 3000});
    for (int i = 0; i < 12; ++i) placeEnemy({1000.0f + 500 * i, 4000});
    world()->updateRanklist();
    auto topOf = [&] {
        eng::TableViewCell* first = hud()->rankTable->cellAtIndex(0);
        return first ? first->convertToWorldSpace({0, 0}).y : -1.0f;
    };
    float top = topOf();
    // Rules out the -1 of a row that isn't loaded; two such misses would compare equal below.
    ASSERT_GT(top, 0.0f);
    player->setStatus(Snake::STATUS::DEAD);  // one row fewer
    world()->updateRanklist();
    EXPECT_FLOAT_EQ(topOf(), top);
}

// The limit lies between scores 40 and 41: four segments alone are too short, one point more is
// enough. setLen applies it here, while takePlayerOff dims the button without that call.
TEST_F(Hud, TheSpeedUpButtonIsDimmedWhileTheSnakeIsTooShort) {
    Snake* snake = placePlayer({3000, 3000});
    auto dimmed = [&] { return hud()->speedUpButton->getOpacity() < 255; };
    hud()->setLen(snake->getScore());
    EXPECT_TRUE(dimmed());
    snake->setGrowthPoints(1);
    hud()->setLen(snake->getScore());
    EXPECT_FALSE(dimmed());
    events()->handleTouchBegan(1, button);
    events()->handleTouchEnded(1, button);
    EXPECT_FALSE(dimmed());
    world()->takePlayerOff();  // no snake left to speed up
    EXPECT_TRUE(dimmed());
}

// Nine rows fit whole, so place 9 needs no box, while places 10 and 21 do.
TEST_F(Hud, OwnPlaceIsPinnedUnderTheTableWhileItsRowIsOutOfView) {
    Snake* player = placePlayer({3000, 3000});
    player->setBreakNum(0);
    std::vector<EnemySnake*> enemies;
    for (int i = 0; i < 20; ++i) {
        enemies.push_back(placeEnemy({1000.0f + 400 * i, 4000}));
        enemies.back()->setBreakNum(30 - i);
    }
    // Twenty snakes ahead: place 21. Then only eight: place 9, the last row shown whole.
    struct Case {
        int ahead;
        bool pinned;
    } const cases[] = {{20, true}, {8, false}, {9, true}};
    for (const Case& c : cases) {
        // Snakes past the first c.ahead drop to 0 kills and tie with the player, who stays in
        // front of them. The player's place is therefore c.ahead + 1, such as 9 with eight ahead.
        for (int i = 0; i < 20; ++i) enemies[i]->setBreakNum(i < c.ahead ? 30 - i : 0);
        world()->updateRanklist();
        EXPECT_EQ(hud()->ownPlaceBox->isVisible(), c.pinned) << c.ahead;
        if (!c.pinned) continue;
        EXPECT_EQ(hud()->ownPlaceLabel->getString(), "第" + std::to_string(c.ahead + 1) + "名");
        EXPECT_EQ(hud()->ownNameLabel->getString(), "Tester");
        EXPECT_EQ(hud()->ownKillsLabel->getString(), "0");
    }
    player->setStatus(Snake::STATUS::DEAD);  // no row, nothing pinned
    world()->updateRanklist();
    EXPECT_FALSE(hud()->ownPlaceBox->isVisible());
}

}  // namespace
