#pragma once
// A ScrollView of equal-kind cells in one column (vertical) or one row (horizontal). Only the
// cells in sight exist as children of the container; cells that scroll away go to a pool that
// the data source draws from (dequeueCell), so a long list costs a screenful of nodes.
// Vertical tables fill bottom-up by default (cell 0 at the container's bottom) or top-down.

#include <set>
#include <vector>

#include "engine/ui/ScrollView.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

namespace eng {

class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };

    // Lays the cells out once; the data source must outlive the table (it is not owned).
    static RefPtr<TableView> create(TableViewDataSource* dataSource, const Size& viewSize,
                                    const RefPtr<Node>& container = nullptr);
    bool initWithViewSize(const Size& viewSize, const RefPtr<Node>& container = nullptr) override;

    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    // Also receives the scroll notifications. Not owned.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return tableDelegate_; }

    void setDirection(Direction direction) override;
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }

    // Asks the data source again for everything. The content offset stays where it was, except
    // that a table that was empty starts at its first cell.
    void reloadData();
    // Refills the cell at idx if it is in sight.
    void updateCellAtIndex(ptrdiff_t idx);
    // The cell in sight at idx, or null.
    TableViewCell* cellAtIndex(ptrdiff_t idx) const;
    // A cell from the reuse pool, or null when the pool is empty.
    RefPtr<TableViewCell> dequeueCell();

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    TableView() = default;
    void onScrolled() override;

    // The cell under the finger since touch-began, until it is tapped or dragged away.
    TableViewCell* touchedCell_ = nullptr;

private:
    ptrdiff_t cellCount();
    void updateCellPositions();
    void updateContentSize();
    // The cell index at a point of the container, or kInvalidIndex past the last cell.
    ptrdiff_t indexFromOffset(Vec2 offset);
    Vec2 offsetFromIndex(ptrdiff_t idx);
    void placeCell(ptrdiff_t idx, const RefPtr<TableViewCell>& cell);
    void moveCellOutOfSight(size_t usedIndex);
    void unhighlightTouchedCell();

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::BOTTOM_UP;
    Direction laidOutDirection_ = Direction::NONE;  // NONE: next layout starts at the first cell
    std::vector<float> cellPositions_;              // start of each cell along the axis, plus the end
    std::vector<RefPtr<TableViewCell>> cellsUsed_;  // in sight, sorted by index
    std::vector<RefPtr<TableViewCell>> cellsFreed_;
    std::set<ptrdiff_t> indices_;  // indices of cellsUsed_
};

}  // namespace eng
