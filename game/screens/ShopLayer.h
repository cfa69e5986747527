#pragma once
// The skin shop over the main menu: the 29 skins as cards five to a row, owned ones to choose
// for the next battle, the others with their gold price; a gold bar that opens the gold shop.

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/AtlasLabel.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"
#include "game/common/SceneTags.h"
#include "game/profile/UserInfo.h"
#include "game/world/Skins.h"

class MyTableView;

class ShopLayer : public eng::Layer, public eng::TableViewDataSource, public eng::TableViewDelegate {
public:
    static constexpr int kTag = SceneTags::kShop;  // the main menu's child tag and drawing order
    static constexpr int kSkinCount = Skins::kCount;
    static constexpr int kCardsPerRow = 5;
    static constexpr int kGold = 0;  // the currency of every skin price

    static eng::RefPtr<ShopLayer> create();
    bool init() override;

    // The shop in the running scene, or null when it is not open.
    static ShopLayer* findInRunningScene();
    // (currency, amount) of skin id; (kGold, 0) outside 1 to kSkinCount.
    static std::pair<int, int> skinPrice(int id);

    void moveIn();
    void moveOut();

    // The name of the prop row with that id, or " " when there is none.
    std::string getPropName(int id) const;
    // Shows n in the gold bar, with the gold sound.
    void setGold(int n);
    int getGold() const;
    void updateGold(int) {}
    // Rebuilds every card (owned, chosen, price) where the player left the table.
    void reloadKeepingOffset();

    void buyPropOrTrap(eng::Ref* sender, eng::Node* cell, int price, int id, int currency);
    void playCallback(eng::Ref* sender, int id);
    void buyGoldCallback(eng::Ref* sender, int kind);
    // The close button and the back key.
    void closeCallback(eng::Ref* sender);

    MyTableView* getSkinTable() const { return skinTable; }

    eng::Size cellSizeForTable(eng::TableView* table) override;
    eng::RefPtr<eng::TableViewCell> tableCellAtIndex(eng::TableView* table, ptrdiff_t idx) override;
    ptrdiff_t numberOfCellsInTableView(eng::TableView* table) override;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;

    void onEnter() override;
    void onExit() override;

private:
    void initPropInfo();
    void addBackGround();
    void addTableView();
    void addBackMenu();
    void addCellId(eng::TableViewCell* cell, int id, int column);
    // A card's button only counts while its middle is inside the table's window: the menus of
    // cards scrolled half out of sight would otherwise still take taps outside it.
    bool isInSight(eng::Ref* button) const;

    eng::Node* backdrop = nullptr;
    eng::AtlasLabel* goldLabel = nullptr;
    MyTableView* skinTable = nullptr;
    std::vector<UserInfo::PropInfo> propInfos;
};
