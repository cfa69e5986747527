/*
 * Drives a table view with synthetic touches and checks which delegate calls come back. Rows
 * serves as both data source and delegate: it builds the cells, then logs the calls it receives as
 * text. Each tap compares that log with the expected list, so the order of the calls is tested as
 * well as their presence.
 */
#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "game/common/MyTableView.h"

namespace {

const eng::Size kView(400, 300);
const eng::Vec2 kAt(100, 50);  // the table's place in the scene
constexpr float kRow = 100.0f;

// Rows of 400 x 100 whose background picture covers (20, 10)-(220, 90) of the cell; the last
// row has no children at all.
class Rows : public eng::TableViewDataSource, public eng::TableViewDelegate {
public:
    std::vector<std::string> events;

    eng::Size tableCellSizeForIndex(eng::TableView*, ptrdiff_t) override {
        return eng::Size(kView.width, kRow);
    }
    eng::RefPtr<eng::TableViewCell> tableCellAtIndex(eng::TableView* table, ptrdiff_t idx) override {
        eng::RefPtr<eng::TableViewCell> cell = table->dequeueCell();
        if (!cell) cell = eng::TableViewCell::create();
        // A dequeued cell may still carry an earlier row's children, and the last row must end up
        // with none.
        cell->removeAllChildren();
        cell->setName("row" + std::to_string(idx));
        if (idx < 2) {
            auto picture = eng::Node::create();
            picture->setContentSize(eng::Size(200, 80));
            picture->setPosition(20, 10);
            cell->addChild(picture);
            auto later = eng::Node::create();  // only the first child counts
            // It fills the whole cell, so a tap beside the picture would count as touched if later
            // children were considered.
            later->setContentSize(eng::Size(400, 100));
            cell->addChild(later);
        }
        return cell;
    }
    // Three rows of 100 exactly fill the 300-point view, so every row can be tapped without
    // scrolling.
    ptrdiff_t numberOfCellsInTableView(eng::TableView*) override { return 3; }
    void tableCellTouched(eng::TableView*, eng::TableViewCell* cell) override {
        events.push_back("touched " + cell->getName());
    }
    void tableCellUnhighlight(eng::TableView*, eng::TableViewCell* cell) override {
        events.push_back("unhighlight " + cell->getName());
    }
};

}  // namespace

TEST(MyTableView, ReportsATapOnlyOverTheCellsFirstChild) {
    auto scene = eng::Scene::create();
    eng::Director::getInstance()->runWithScene(scene);
    eng::Director::getInstance()->mainLoop(1.0f / 60);
    Rows rows;
    auto table = MyTableView::create(&rows, kView, 7);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->getTag(), 7);
    table->setVerticalFillOrder(eng::TableView::VerticalFillOrder::TOP_DOWN);
    table->setDelegate(&rows);
    table->setPosition(kAt);
    scene->addChild(table);
    eng::EventDispatcher* input = eng::Director::getInstance()->getEventDispatcher();
    // Takes a point relative to the table: (50, 250) is sent as (150, 300). Beginning and ending
    // at the same point means no drag, and clearing first keeps earlier taps out of the result.
    auto tap = [&](float x, float y) {
        rows.events.clear();
        input->handleTouchBegan(1, kAt + eng::Vec2(x, y));
        input->handleTouchEnded(1, kAt + eng::Vec2(x, y));
        return rows.events;
    };
    using Events = std::vector<std::string>;
    // Row 0 is the top 100 points of the view.
    EXPECT_EQ(tap(50, 250), (Events{"unhighlight row0", "touched row0"}));
    EXPECT_EQ(tap(300, 250), (Events{"unhighlight row0"}));  // same cell, beside its picture
    // Row 0 starts at y 200, so this is y 5 in the cell, under the picture's lower edge at 10.
    EXPECT_EQ(tap(50, 205), (Events{"unhighlight row0"}));   // in the gap below the picture
    EXPECT_EQ(tap(50, 150), (Events{"unhighlight row1", "touched row1"}));
    EXPECT_EQ(tap(50, 50), (Events{"unhighlight row2"}));  // a cell with no picture
    table->setVisible(false);
    // A hidden table reports nothing, not even the unhighlight.
    EXPECT_EQ(tap(50, 250), Events{});
    eng::Director::getInstance()->shutdown();
}
