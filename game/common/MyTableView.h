#pragma once
// A table view that reports a cell only when the finger lifts over the cell's first child (its
// background picture), so a tap in the gap between cell pictures selects nothing.

#include "engine/ui/TableView.h"

class MyTableView : public eng::TableView {
public:
    // Lays the cells out once; the caller sets the delegate. The data source is not owned.
    static eng::RefPtr<MyTableView> create(eng::TableViewDataSource* dataSource, const eng::Size& viewSize,
                                           const eng::RefPtr<eng::Node>& container, int tag);
    static eng::RefPtr<MyTableView> create(eng::TableViewDataSource* dataSource, const eng::Size& viewSize,
                                           int tag);

    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

protected:
    MyTableView() = default;
};
