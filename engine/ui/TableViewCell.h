#pragma once
// One row (or column) of a TableView. Cells that scroll out of sight are kept for reuse: the
// data source takes one back with dequeueCell() and fills it anew.

#include <cstddef>

#include "engine/scene/Node.h"

namespace eng {

class TableViewCell : public Node {
public:
    static constexpr ptrdiff_t kInvalidIndex = -1;
    ENG_CREATE_FUNC(TableViewCell)

    ptrdiff_t getIdx() const { return idx_; }
    void setIdx(ptrdiff_t idx) { idx_ = idx; }
    // Called when the cell leaves the table for the reuse pool.
    virtual void reset() { idx_ = kInvalidIndex; }

protected:
    TableViewCell() = default;

private:
    ptrdiff_t idx_ = kInvalidIndex;
};

}  // namespace eng
