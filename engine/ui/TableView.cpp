// TableView: cell positions, which cells are in sight, the reuse pool, and taps on cells.

#include "engine/ui/TableView.h"

#include <algorithm>

namespace eng {

// Shows a long list with only the cells in sight attached. reloadData sums the cell sizes into
// start positions and sizes the container; after that each scroll reaches onScrolled, which turns
// the view's edges into a first and last index, pools cells outside them and asks the data source
// for missing ones. The source can refill a pooled cell through dequeueCell. cellsUsed_ is kept
// sorted by index and indices_ holds the same indices, so the two must change together. Touches go
// through the base class first, and a press that does not become a drag is reported as a tap.
RefPtr<TableView> TableView::create(TableViewDataSource* dataSource, const Size& viewSize,
                                    const RefPtr<Node>& container) {
    RefPtr<TableView> table(new TableView());
    if (!table->initWithViewSize(viewSize, container)) return nullptr;
    table->setDataSource(dataSource);
    table->reloadData();
    return table;
}

bool TableView::initWithViewSize(const Size& viewSize, const RefPtr<Node>& container) {
    if (!ScrollView::initWithViewSize(viewSize, container)) return false;
    ScrollView::setDirection(Direction::VERTICAL);
    return true;
}

// One object serves both roles: the base pointer gets the scroll calls and tableDelegate_ the cell
// calls. The base setter is not virtual, so calling it through a ScrollView pointer changes only
// the first.
void TableView::setDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

// BOTH and NONE turn into VERTICAL. The cells are not laid out again here; the next reloadData
// does that and, as the direction differs from the last layout, goes back to the first cell.
void TableView::setDirection(Direction direction) {
    // A table scrolls along one axis only.
    ScrollView::setDirection(direction == Direction::HORIZONTAL ? Direction::HORIZONTAL
                                                                : Direction::VERTICAL);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == fillOrder_) return;
    fillOrder_ = order;
    // With no cells in sight there is nothing to rearrange, and a later reloadData picks up the
    // new order.
    if (!cellsUsed_.empty()) reloadData();
}

// A missing data source or a negative count gives 0, so loops over the count can use dataSource_
// unchecked.
ptrdiff_t TableView::cellCount() {
    return dataSource_ ? std::max<ptrdiff_t>(0, dataSource_->numberOfCellsInTableView(this)) : 0;
}

// ---- layout

void TableView::reloadData() {
    unhighlightTouchedCell();
    while (!cellsUsed_.empty()) moveCellOutOfSight(cellsUsed_.size() - 1);
    indices_.clear();
    // Looks at the old layout, so it has to run before the positions are rebuilt. If that layout
    // had no cells, this counts as a first layout and shows the first cell; otherwise a reload
    // keeps the offset.
    if (cellPositions_.size() <= 1) laidOutDirection_ = Direction::NONE;
    updateCellPositions();
    updateContentSize();
    // Needed even though updateContentSize may have scrolled already: when the offset is kept,
    // nothing else would bring the cells back.
    if (cellCount() > 0) onScrolled();
}

void TableView::updateCellPositions() {
    ptrdiff_t count = cellCount();
    // One entry more than there are cells, the last being the total length. Sizes 40, 60 and 50
    // give 0, 40, 100, 150, so a cell's size is the difference to the next entry.
    cellPositions_.assign(static_cast<size_t>(count) + 1, 0.0f);
    float position = 0.0f;
    bool horizontal = getDirection() == Direction::HORIZONTAL;
    for (ptrdiff_t i = 0; i < count; ++i) {
        cellPositions_[i] = position;
        Size size = dataSource_->tableCellSizeForIndex(this, i);
        position += horizontal ? size.width : size.height;
    }
    cellPositions_[count] = position;
}

void TableView::updateContentSize() {
    float length = cellPositions_.empty() ? 0.0f : cellPositions_.back();
    Size view = getViewSize();
    Size size = length <= 0.0f                            ? Size::ZERO
                : getDirection() == Direction::HORIZONTAL ? Size(length, view.height)
                                                          : Size(view.width, length);
    // Must come before the offset below, because minContainerOffset reads the container's size.
    // For a length of 150 in a view 100 high it gives -50, which puts the content's top at the
    // view's top.
    setContentSize(size);
    if (laidOutDirection_ != getDirection()) {
        // First layout: show the first cell (the left end, or the top of a vertical table).
        setContentOffset(getDirection() == Direction::HORIZONTAL ? Vec2::ZERO
                                                                 : Vec2(0, minContainerOffset().y));
        laidOutDirection_ = getDirection();
    }
}

// Takes a point in the container's space. Before the first cell it returns 0, past the last one
// kInvalidIndex, and callers treat the two differently.
ptrdiff_t TableView::indexFromOffset(Vec2 offset) {
    ptrdiff_t count = static_cast<ptrdiff_t>(cellPositions_.size()) - 1;
    if (count <= 0) return TableViewCell::kInvalidIndex;
    bool horizontal = getDirection() == Direction::HORIZONTAL;
    if (!horizontal && fillOrder_ == VerticalFillOrder::TOP_DOWN)
        offset.y = getContainerSize().height - offset.y;
    float search = horizontal ? offset.x : offset.y;
    if (search < cellPositions_[0]) return 0;
    // The last start at or before `search`.
    auto it = std::upper_bound(cellPositions_.begin(), cellPositions_.end() - 1, search);
    // With starts 0, 40, 100, a search for 70 finds 100 as the first larger start and steps back
    // to index 1. Cells of zero size share their start with the next cell, and the later one wins.
    ptrdiff_t idx = (it - cellPositions_.begin()) - 1;
    if (search > cellPositions_[count]) return TableViewCell::kInvalidIndex;
    return std::min(idx, count - 1);
}

// Gives the cell's bottom-left corner. Top down in a container 150 high, a cell starting at 40
// with height 60 sits at 150 - 40 - 60 = 50. The index must belong to a real cell, as the entry
// after it is read too.
Vec2 TableView::offsetFromIndex(ptrdiff_t idx) {
    float position = cellPositions_[idx];
    if (getDirection() == Direction::HORIZONTAL) return Vec2(position, 0);
    if (fillOrder_ == VerticalFillOrder::TOP_DOWN) {
        float height = cellPositions_[idx + 1] - position;
        return Vec2(0, getContainerSize().height - position - height);
    }
    return Vec2(0, position);
}

void TableView::onScrolled() {
    ptrdiff_t count = std::min<ptrdiff_t>(cellCount(), static_cast<ptrdiff_t>(cellPositions_.size()) - 1);
    if (count > 0) {
        Node* container = getContainer();
        Size view = getViewSize();
        // The view's corners in the container's space.
        Vec2 low(-getContentOffset().x / container->getScaleX(),
                 -getContentOffset().y / container->getScaleY());
        Vec2 high = low + Vec2(view.width / container->getScaleX(), view.height / container->getScaleY());
        bool topDown = getDirection() == Direction::VERTICAL && fillOrder_ == VerticalFillOrder::TOP_DOWN;
        // Top down, the first cell in sight is at the view's upper edge, so the corners swap
        // roles. With an offset of -50, a view of 100 and content of 150, high.y = 150 flips to 0
        // and gives the first cell.
        ptrdiff_t start = indexFromOffset(Vec2(low.x, topDown ? high.y : low.y));
        ptrdiff_t end = indexFromOffset(Vec2(high.x, topDown ? low.y : high.y));
        // The view has been pulled wholly past the last cell; the last one is kept as the range.
        if (start == TableViewCell::kInvalidIndex) start = count - 1;
        if (end == TableViewCell::kInvalidIndex) end = count - 1;

        while (!cellsUsed_.empty() && cellsUsed_.front()->getIdx() < start) moveCellOutOfSight(0);
        // Sorted order means only the two ends need checking. Cells are pooled before new ones are
        // requested, so the data source can reuse them in the same scroll.
        while (!cellsUsed_.empty() && cellsUsed_.back()->getIdx() > end)
            moveCellOutOfSight(cellsUsed_.size() - 1);
        for (ptrdiff_t i = start; i <= end; ++i) {
            if (!indices_.count(i)) updateCellAtIndex(i);
        }
    }
    // Comes last, so the delegate is told when the cells already match the new offset.
    ScrollView::onScrolled();
}

// ---- cells

void TableView::updateCellAtIndex(ptrdiff_t idx) {
    if (!dataSource_ || idx < 0 || idx >= static_cast<ptrdiff_t>(cellPositions_.size()) - 1) return;
    if (indices_.count(idx)) {
        auto it = std::find_if(cellsUsed_.begin(), cellsUsed_.end(),
                               [idx](const auto& c) { return c->getIdx() == idx; });
        if (it != cellsUsed_.end()) moveCellOutOfSight(static_cast<size_t>(it - cellsUsed_.begin()));
    }
    RefPtr<TableViewCell> cell = dataSource_->tableCellAtIndex(this, idx);
    // A null cell leaves its index out of indices_, so the next scroll over it asks again.
    if (cell) placeCell(idx, cell);
}

void TableView::placeCell(ptrdiff_t idx, const RefPtr<TableViewCell>& cell) {
    cell->setAnchorPoint(Vec2::ZERO);
    cell->setPosition(offsetFromIndex(idx));
    cell->setIdx(idx);
    if (!cell->getParent()) getContainer()->addChild(cell);
    // The pool no longer holds it once it is in sight again.
    auto freed = std::find(cellsFreed_.begin(), cellsFreed_.end(), cell);
    if (freed != cellsFreed_.end()) cellsFreed_.erase(freed);
    // Finds the place that keeps the indices ascending: with 3, 4, 5 in sight, cell 2 goes to the
    // front. onScrolled relies on this order.
    auto at = std::lower_bound(cellsUsed_.begin(), cellsUsed_.end(), idx,
                               [](const RefPtr<TableViewCell>& c, ptrdiff_t i) { return c->getIdx() < i; });
    cellsUsed_.insert(at, cell);
    indices_.insert(idx);
}

void TableView::moveCellOutOfSight(size_t usedIndex) {
    // This reference keeps the cell alive between leaving cellsUsed_ and entering the pool.
    RefPtr<TableViewCell> cell = cellsUsed_[usedIndex];
    if (cell.get() == touchedCell_) unhighlightTouchedCell();
    // The delegate hears this while the cell still has its index and its place in the table.
    if (tableDelegate_) tableDelegate_->tableCellWillRecycle(this, cell.get());
    cellsUsed_.erase(cellsUsed_.begin() + static_cast<ptrdiff_t>(usedIndex));
    indices_.erase(cell->getIdx());
    cell->reset();
    // Kept in the pool, so removal must not stop what the data source set up on it.
    if (cell->getParent() == getContainer()) getContainer()->removeChild(cell.get(), false);
    cellsFreed_.push_back(cell);
}

// Null means out of sight, not necessarily out of range. The pointer is good for short use only,
// since scrolling may give the cell another index.
TableViewCell* TableView::cellAtIndex(ptrdiff_t idx) const {
    if (!indices_.count(idx)) return nullptr;
    for (const auto& cell : cellsUsed_) {
        if (cell->getIdx() == idx) return cell.get();
    }
    return nullptr;
}

RefPtr<TableViewCell> TableView::dequeueCell() {
    if (cellsFreed_.empty()) return nullptr;
    // Takes the cell that has waited longest. The pool lets go of it, so the returned reference
    // has to be kept until the cell is placed.
    RefPtr<TableViewCell> cell = cellsFreed_.front();
    cellsFreed_.erase(cellsFreed_.begin());
    return cell;
}

// ---- touches

void TableView::unhighlightTouchedCell() {
    if (!touchedCell_) return;
    TableViewCell* cell = touchedCell_;
    // Cleared before the delegate is called, so a reload from inside that call does not report the
    // same cell twice.
    touchedCell_ = nullptr;
    if (tableDelegate_) tableDelegate_->tableCellUnhighlight(this, cell);
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    if (!isVisible()) return false;
    bool claimed = ScrollView::onTouchBegan(touch, event);
    if (!claimed) return false;
    unhighlightTouchedCell();
    Vec2 point = getContainer()->convertTouchToNodeSpace(touch);
    ptrdiff_t idx = indexFromOffset(point);
    // A touch past the last cell is still claimed and can drag the table, but highlights nothing.
    TableViewCell* cell = idx == TableViewCell::kInvalidIndex ? nullptr : cellAtIndex(idx);
    if (cell) {
        touchedCell_ = cell;
        if (tableDelegate_) tableDelegate_->tableCellHighlight(this, cell);
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    ScrollView::onTouchMoved(touch, event);
    // The base has just updated isTouchMoved(), so the highlight goes, and with it the tap, as
    // soon as the drag passes the threshold.
    if (touchedCell_ && isTouchMoved()) unhighlightTouchedCell();
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    if (!isVisible()) return;
    if (touchedCell_) {
        // Lifted inside the view without dragging: a tap on the cell that went down.
        TableViewCell* cell = touchedCell_;
        touchedCell_ = nullptr;
        if (tableDelegate_) {
            tableDelegate_->tableCellUnhighlight(this, cell);
            // Lifting the finger outside the view removes the highlight but does not count as a
            // tap.
            if (getViewRect().containsPoint(touch->getLocation()))
                tableDelegate_->tableCellTouched(this, cell);
        }
    }
    ScrollView::onTouchEnded(touch, event);
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    ScrollView::onTouchCancelled(touch, event);
    unhighlightTouchedCell();
}

}  // namespace eng
