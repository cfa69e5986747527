/*
 * Checks a table view that lays out rows, recycles their cells and turns touches and wheel turns
 * into scrolling and row events. One object acts as both data source and delegate: the table asks
 * it for sizes and cells, and it records the highlights, taps and scroll reports that come back.
 * Tests build a table in a running scene, move it by offset, touch or wheel, and compare the
 * offset with the names of the cells now in the container. Offsets are the container's position in
 * the view, so a vertical table at its top has a negative y.
 */
#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableView.h"

namespace {

using eng::RefPtr;
using eng::Size;
using eng::TableView;
using eng::TableViewCell;
using eng::Vec2;

constexpr float kRow = 40.0f;
// 395 is no multiple of the row height, so a table at rest at its top shows nine whole rows and
// part of a tenth.
const Size kView(320, 395);
const Vec2 kAt(100, 100);  // the table's place in the scene

// Rows of one table: counts the cells it had to make and records what the table tells it.
class Rows : public eng::TableViewDataSource, public eng::TableViewDelegate {
public:
    ptrdiff_t count = 100;
    bool growing = false;  // row i is 40 + i high
    // Counts created cells, not requests, so it stays level while recycled cells meet the demand.
    int made = 0;
    std::vector<std::string> events;

    Size tableCellSizeForIndex(TableView*, ptrdiff_t idx) override {
        return Size(kView.width, growing ? kRow + idx : kRow);
    }
    RefPtr<TableViewCell> tableCellAtIndex(TableView* table, ptrdiff_t idx) override {
        // A recycled cell has to be tried first; creating one for each request would break the
        // limits on made.
        RefPtr<TableViewCell> cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++made;
        }
        // Set on recycled cells too, as they still carry the name of the row they showed before.
        cell->setName("row" + std::to_string(idx));
        return cell;
    }
    ptrdiff_t numberOfCellsInTableView(TableView*) override { return count; }

    void tableCellTouched(TableView*, TableViewCell* cell) override {
        events.push_back("touched " + name(cell));
    }
    void tableCellHighlight(TableView*, TableViewCell* cell) override {
        events.push_back("highlight " + name(cell));
    }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override {
        events.push_back("unhighlight " + name(cell));
    }
    void scrollViewDidScroll(eng::ScrollView*) override { ++scrolled; }
    // Goes up with each scroll report, including those caused while a table is set up, so tests
    // compare with an earlier value or reset it first.
    int scrolled = 0;

private:
    static std::string name(TableViewCell* cell) { return cell->getName(); }
};

class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
    }
    // Ends the scene on the shared director while rows, which the table was given by address,
    // still exists.
    void TearDown() override { eng::Director::getInstance()->shutdown(); }

    RefPtr<TableView> makeTable(TableView::VerticalFillOrder order = TableView::VerticalFillOrder::TOP_DOWN) {
        // The table is filled by the time this helper returns: tests read its size and cells
        // without a reload or a frame in between.
        RefPtr<TableView> table = TableView::create(&rows, kView);
        table->setDirection(eng::ScrollView::Direction::VERTICAL);
        table->setVerticalFillOrder(order);
        table->setDelegate(&rows);
        table->setPosition(kAt);
        scene->addChild(table);
        return table;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
    static eng::EventDispatcher* input() { return eng::Director::getInstance()->getEventDispatcher(); }
    // Names of the cells in the container, lowest index first.
    static std::vector<std::string> shown(TableView* table) {
        std::vector<std::pair<ptrdiff_t, std::string>> cells;
        for (const auto& child : table->getContainer()->getChildren()) {
            // Children of the container that are not cells are skipped.
            auto* cell = dynamic_cast<TableViewCell*>(child.get());
            if (cell) cells.emplace_back(cell->getIdx(), cell->getName());
        }
        // The container's child order need not follow the rows once cells are reused, so the pairs
        // are sorted by index, their first member.
        std::sort(cells.begin(), cells.end());
        std::vector<std::string> names;
        for (auto& c : cells) names.push_back(c.second);
        return names;
    }
    // A point of the view, from its bottom-left corner, in scene space.
    static Vec2 inView(float x, float y) { return kAt + Vec2(x, y); }

    RefPtr<eng::Scene> scene;
    Rows rows;
};

TEST_F(TableViewTest, TopDownFillShowsCellZeroAtTheTopAndMakesOnlyCellsInSight) {
    auto table = makeTable();
    EXPECT_EQ(table->getContainerSize(), Size(320, 4000));
    EXPECT_EQ(table->getContentSize(), kView);
    // -3605 puts the container's top edge level with the view's top edge.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 395 - 4000));
    // 395 px show rows 0..9 (the tenth only in part).
    auto names = shown(table.get());
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names.front(), "row0");
    EXPECT_EQ(names.back(), "row9");
    EXPECT_LE(rows.made, 10);
    TableViewCell* first = table->cellAtIndex(0);
    ASSERT_NE(first, nullptr);
    // Positions are bottom-left corners, so row 0 sits one row height below the container's top,
    // at 3960.
    EXPECT_EQ(first->getPosition(), Vec2(0, 4000 - kRow));
    EXPECT_EQ(table->cellAtIndex(10), nullptr);
}

TEST_F(TableViewTest, BottomUpFillPutsCellZeroAtTheContainersBottom) {
    auto table = makeTable(TableView::VerticalFillOrder::BOTTOM_UP);
    // The start offset is the same as for a top-down table; what differs is which row lies at the
    // top.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 395 - 4000));
    auto names = shown(table.get());
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "row99");  // the top of the content is in view
    table->setContentOffset(Vec2::ZERO);
    ASSERT_NE(table->cellAtIndex(0), nullptr);
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2::ZERO);
}

TEST_F(TableViewTest, ScrollingReusesCellsInsteadOfMakingNewOnes) {
    auto table = makeTable();
    int madeAtStart = rows.made;
    // Each step is longer than a row, so rows leave and enter each time. At step 2 the view covers
    // 90 to 485 px from the top and touches rows 2 to 12, eleven in all, which is why one cell
    // beyond the first ten is allowed.
    for (int step = 1; step <= 80; ++step) table->setContentOffset(Vec2(0, 395 - 4000 + step * 45.0f));
    EXPECT_LE(rows.made, madeAtStart + 1);
    auto names = shown(table.get());
    EXPECT_LE(names.size(), 11u);
    // 80 steps of 45 px moved the view down by 3600 px: row 90 is at its top.
    EXPECT_EQ(names.front(), "row90");
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
}

TEST_F(TableViewTest, CellSizesMayDifferPerIndexAndHorizontalTablesRunAlongX) {
    rows.growing = true;
    rows.count = 5;
    auto table = makeTable();
    // 40 + 41 + 42 + 43 + 44 px.
    EXPECT_EQ(table->getContainerSize(), Size(320, 210));
    // Row 1 ends 81 px below the top of the 210 px container, so its bottom is at 129.
    EXPECT_EQ(table->cellAtIndex(1)->getPosition(), Vec2(0, 210 - 40 - 41));

    rows.growing = false;
    table->setDirection(eng::ScrollView::Direction::HORIZONTAL);
    // The table cannot notice that growing changed; the reload makes it ask for the sizes again.
    table->reloadData();
    EXPECT_EQ(table->getContainerSize(), Size(5 * 320, kView.height));
    EXPECT_EQ(table->getContentOffset(), Vec2::ZERO);
    // Cell 1 begins exactly at the view's right edge, 320, and is expected to exist already.
    ASSERT_NE(table->cellAtIndex(1), nullptr);
    EXPECT_EQ(table->cellAtIndex(1)->getPosition(), Vec2(320, 0));
}

TEST_F(TableViewTest, ReloadKeepsTheContentOffsetButAnEmptyTableStartsAtItsTop) {
    auto table = makeTable();
    table->setContentOffset(Vec2(0, -2000));
    rows.count = 120;
    table->reloadData();
    // The offset counts from the container's bottom, so keeping it while rows are added changes
    // what is seen: the top of the view moves from row 40 (1605 px down) to row 60 (2405 px down).
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -2000));
    EXPECT_EQ(table->getContainerSize().height, 120 * kRow);

    rows.count = 0;
    table->reloadData();
    EXPECT_TRUE(shown(table.get()).empty());
    rows.count = 20;
    table->reloadData();
    // Coming from an empty table the old offset is not kept: 20 rows are 800 px, so the top is at
    // -405.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 395 - 20 * kRow));
    EXPECT_EQ(shown(table.get()).front(), "row0");
}

TEST_F(TableViewTest, TapOnACellHighlightsThenReportsIt) {
    auto table = makeTable();
    frames(1);
    // Row 2 spans 275..315 px from the view's bottom.
    input()->handleTouchBegan(1, inView(50, 300));
    input()->handleTouchMoved(1, inView(53, 302));  // a wiggle, not a drag
    input()->handleTouchEnded(1, inView(53, 302));
    // The highlight is taken back before the tap is reported, so a handler for the tap finds the
    // row already unhighlighted.
    EXPECT_EQ(rows.events, (std::vector<std::string>{"highlight row2", "unhighlight row2", "touched row2"}));
}

TEST_F(TableViewTest, DragUnhighlightsScrollsAndSpringsBackFromTheEnd) {
    auto table = makeTable();
    frames(1);
    Vec2 start = table->getContentOffset();
    input()->handleTouchBegan(1, inView(50, 300));
    for (int i = 1; i <= 10; ++i) input()->handleTouchMoved(1, inView(50, 300 - i * 20.0f));
    // Dragged down past the top of the content (bounce is on).
    EXPECT_LT(table->getContentOffset().y, start.y);
    input()->handleTouchEnded(1, inView(50, 100));
    // No touched entry: once the finger drags, the row loses its highlight and the release does
    // not count as a tap.
    EXPECT_EQ(rows.events, (std::vector<std::string>{"highlight row2", "unhighlight row2"}));
    int scrolledBefore = rows.scrolled;
    frames(120);
    EXPECT_GT(rows.scrolled, scrolledBefore);
    // The comparison is exact, so the spring has to land on the resting offset and not merely near
    // it.
    EXPECT_EQ(table->getContentOffset(), start);
}

TEST_F(TableViewTest, WithoutBounceDraggingStopsAtTheEnds) {
    auto table = makeTable();
    table->setBounceable(false);
    frames(1);
    Vec2 start = table->getContentOffset();
    input()->handleTouchBegan(1, inView(50, 300));
    for (int i = 1; i <= 10; ++i) input()->handleTouchMoved(1, inView(50, 300 - i * 20.0f));
    // The table already rests at its top, so each of the ten moves has to be held at that limit,
    // even before the finger lifts.
    EXPECT_EQ(table->getContentOffset(), start);
    input()->handleTouchEnded(1, inView(50, 100));
}

TEST_F(TableViewTest, TouchScrollingOffIgnoresTouches) {
    auto table = makeTable();
    table->setTouchEnabled(false);
    frames(1);
    Vec2 start = table->getContentOffset();
    input()->handleTouchBegan(1, inView(50, 300));
    input()->handleTouchMoved(1, inView(50, 100));
    input()->handleTouchEnded(1, inView(50, 100));
    frames(30);
    EXPECT_EQ(table->getContentOffset(), start);
    // With touch off the row under the finger is not highlighted either.
    EXPECT_TRUE(rows.events.empty());
    EXPECT_FALSE(table->isTouchEnabled());
}

TEST_F(TableViewTest, AnimatedOffsetArrivesOverFramesAndReportsEachStep) {
    auto table = makeTable();
    frames(1);
    // Reports from setting up the table must not count towards the steps of the animation.
    rows.scrolled = 0;
    table->setContentOffset(Vec2(0, -1000), true);
    // The call returns before the target is reached; the frames that follow carry the table there.
    EXPECT_NE(table->getContentOffset(), Vec2(0, -1000));
    frames(30);
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -1000));
    EXPECT_GT(rows.scrolled, 2);
    EXPECT_FALSE(table->isAnimating());
    EXPECT_EQ(shown(table.get()).front(), "row65");  // 3605 - 1000 = 2605 px below the top
}

TEST_F(TableViewTest, WheelScrollsTheTableUnderThePointerAndPullsPastTheEnd) {
    auto table = makeTable();
    frames(1);
    Vec2 top = table->getContentOffset();
    const float step = eng::ScrollView::kWheelStep;
    // Two notches towards the player: the rows move up, the view shows rows further down.
    input()->handleMouseWheel(inView(50, 200), Vec2(0, -2));
    // The wheel takes effect at once, with no frame in between.
    EXPECT_EQ(table->getContentOffset(), top + Vec2(0, 2 * step));
    // Row 4 is right while two wheel steps come to at least 160 and less than 200 px; a change of
    // kWheelStep may need another row here.
    EXPECT_EQ(shown(table.get()).front(), "row4");
    // Beside the table nothing moves.
    input()->handleMouseWheel(inView(-20, 200), Vec2(0, -2));
    EXPECT_EQ(table->getContentOffset(), top + Vec2(0, 2 * step));

    // Away from the player at the top: a pull past the top that springs back.
    input()->handleMouseWheel(inView(50, 200), Vec2(0, 3));
    // Three notches back from two steps below the top leave the table one step past it.
    EXPECT_EQ(table->getContentOffset(), top - Vec2(0, step));
    frames(30);
    EXPECT_EQ(table->getContentOffset(), top);

    // At the end: pulled past it (the container above 0), then back to rest.
    table->setContentOffset(Vec2::ZERO);
    // Reset after the jump to the end, so that the count covers the pull and the spring back.
    rows.scrolled = 0;
    input()->handleMouseWheel(inView(50, 200), Vec2(0, -1));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, step));
    frames(30);
    EXPECT_EQ(table->getContentOffset(), Vec2::ZERO);
    EXPECT_GT(rows.scrolled, 2);

    // Without bounce the wheel stops at the end.
    table->setBounceable(false);
    input()->handleMouseWheel(inView(50, 200), Vec2(0, -1));
    EXPECT_EQ(table->getContentOffset(), Vec2::ZERO);
}

TEST_F(TableViewTest, WheelGoesToTheFrontTableOnlyAndNotToATableWithTouchOff) {
    auto back = makeTable();
    // Both tables lie at the same place, and the one added later is in front.
    auto front = makeTable();
    frames(1);
    Vec2 top = back->getContentOffset();
    input()->handleMouseWheel(inView(50, 200), Vec2(0, -1));
    EXPECT_EQ(front->getContentOffset(), top + Vec2(0, eng::ScrollView::kWheelStep));
    EXPECT_EQ(back->getContentOffset(), top);
    front->setTouchEnabled(false);
    input()->handleMouseWheel(inView(50, 200), Vec2(0, -1));
    // The front table stays where the first notch left it, and the second notch passes through to
    // the table behind.
    EXPECT_EQ(front->getContentOffset(), top + Vec2(0, eng::ScrollView::kWheelStep));
    EXPECT_EQ(back->getContentOffset(), top + Vec2(0, eng::ScrollView::kWheelStep));
    // A horizontal table takes the plain wheel along x.
    back->setDirection(eng::ScrollView::Direction::HORIZONTAL);
    back->reloadData();
    // The front table still has touch off, so this notch reaches the back one, whose 100 cells of
    // 320 px leave room to move left.
    input()->handleMouseWheel(inView(50, 200), Vec2(0, -1));
    EXPECT_EQ(back->getContentOffset().x, -eng::ScrollView::kWheelStep);
}

}  // namespace
