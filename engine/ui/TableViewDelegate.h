#pragma once
// Told of taps on a TableView's cells (and, as a ScrollViewDelegate, of its scrolling).

#include "engine/ui/ScrollViewDelegate.h"
#include "engine/ui/TableViewCell.h"

namespace eng {

class TableView;

class TableViewDelegate : public ScrollViewDelegate {
public:
    // A finger went down on the cell and came up on it without dragging.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    // The finger is down on the cell / left it (dragged, lifted, cancelled).
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell) {
        (void)table;
        (void)cell;
    }
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) {
        (void)table;
        (void)cell;
    }
    // The cell is about to go to the reuse pool.
    virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) {
        (void)table;
        (void)cell;
    }
};

}  // namespace eng
