#pragma once
// A modal notice box on the login scene with a text sent by the game service: a login gift notice
// (kind 1, acknowledged) or the new-version prompt (kind 2, opens the download address).

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

class MyDialogBox;

class NoticeLayer : public eng::Layer, public eng::TableViewDataSource, public eng::TableViewDelegate {
public:
    static eng::RefPtr<NoticeLayer> create(int kind, const std::string& text);
    bool init(int kind, const std::string& text);

    void moveIn();
    void moveOut();
    void sureCallback(eng::Ref* sender);
    void newCallback(eng::Ref* sender);
    void addTableView();

    // One cell holding the whole text.
    eng::Size tableCellSizeForIndex(eng::TableView* table, ptrdiff_t idx) override;
    eng::RefPtr<eng::TableViewCell> tableCellAtIndex(eng::TableView* table, ptrdiff_t idx) override;
    ptrdiff_t numberOfCellsInTableView(eng::TableView* table) override;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;

private:
    std::string text;
    MyDialogBox* dialog = nullptr;
};
