// MyTableView: the touch-end rule on the cell's first child.

#include "game/common/MyTableView.h"

#include "engine/core/Touch.h"

eng::RefPtr<MyTableView> MyTableView::create(eng::TableViewDataSource* dataSource, const eng::Size& viewSize,
                                             const eng::RefPtr<eng::Node>& container, int tag) {
    eng::RefPtr<MyTableView> table(new MyTableView());
    if (!table->initWithViewSize(viewSize, container)) return nullptr;
    table->setTag(tag);
    table->setDataSource(dataSource);
    table->reloadData();
    return table;
}

eng::RefPtr<MyTableView> MyTableView::create(eng::TableViewDataSource* dataSource, const eng::Size& viewSize,
                                             int tag) {
    return create(dataSource, viewSize, nullptr, tag);
}

void MyTableView::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    if (!isVisible()) return;
    if (touchedCell_ != nullptr) {
        eng::TableViewCell* cell = touchedCell_;
        touchedCell_ = nullptr;
        if (eng::TableViewDelegate* delegate = getDelegate()) {
            // Unhighlighted wherever the finger lifts, so no cell stays lit after a miss.
            delegate->tableCellUnhighlight(this, cell);
            // A cell without children has no picture to hit.
            if (!cell->getChildren().empty()) {
                eng::Rect picture = cell->getChildren().front()->getBoundingBox();
                picture.origin = cell->convertToWorldSpace(picture.origin);
                if (picture.containsPoint(touch->getLocation())) delegate->tableCellTouched(this, cell);
            }
        }
    }
    ScrollView::onTouchEnded(touch, event);
}
