#pragma once
// What a TableView asks of its owner: how many cells, how big each is, and the cell itself.

#include <cstddef>

#include "engine/base/Types.h"
#include "engine/ui/TableViewCell.h"

namespace eng {

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    // Size of the cell at idx; by default every cell has cellSizeForTable's size.
    virtual Size tableCellSizeForIndex(TableView* table, ptrdiff_t idx) {
        (void)idx;
        return cellSizeForTable(table);
    }
    virtual Size cellSizeForTable(TableView* table) {
        (void)table;
        return Size::ZERO;
    }
    // A filled cell for idx: table->dequeueCell() when it gives one, otherwise a new one.
    virtual RefPtr<TableViewCell> tableCellAtIndex(TableView* table, ptrdiff_t idx) = 0;
    virtual ptrdiff_t numberOfCellsInTableView(TableView* table) = 0;
};

}  // namespace eng
