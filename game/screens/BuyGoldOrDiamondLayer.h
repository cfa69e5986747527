#pragma once
// The gold shop over the skin shop: five gold packages bought with real money through the
// platform's payment. Modal: it swallows every touch and pauses the screens below while it is up.

#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"
#include "game/common/SceneTags.h"

class MyDialogBox;
class MyTableView;

class BuyGoldOrDiamondLayer : public eng::Layer,
                              public eng::TableViewDataSource,
                              public eng::TableViewDelegate {
public:
    static constexpr int kTag = SceneTags::kGoldShop;  // the running scene's child tag and drawing order

    // One package: the gold it gives and its price in yuan.
    struct GoldPackage {
        int gold;
        int price;
    };
    static const std::vector<GoldPackage>& goldPackages();

    // kind 0: gold (the only kind the game opens).
    static eng::RefPtr<BuyGoldOrDiamondLayer> create(int kind);
    bool init(int kind);

    void moveIn();
    void moveOut();
    void buyGoldAndDiamondCallback(eng::Ref* sender, int index);
    // The close button and the back key.
    void closeCallback(eng::Ref* sender);

    int getKind() const { return kind; }
    MyTableView* getPackageTable() const { return packageTable; }

    eng::Size cellSizeForTable(eng::TableView* table) override;
    eng::RefPtr<eng::TableViewCell> tableCellAtIndex(eng::TableView* table, ptrdiff_t idx) override;
    ptrdiff_t numberOfCellsInTableView(eng::TableView* table) override;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;

    void onEnter() override;
    void onExit() override;

private:
    void addBackGround();
    void addTableView();
    void addMenu();
    void fillRow(eng::TableViewCell* cell, int index);

    int kind = 0;
    MyDialogBox* panel = nullptr;
    MyTableView* packageTable = nullptr;
    std::vector<eng::RefPtr<eng::Node>> pausedBelow;
};
