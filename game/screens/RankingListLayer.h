#pragma once
// The leaderboards over the main menu (tag 11): best length and most kills, one at a time with a
// two-way tab, filled page by page from the game service (a further page when the table is
// pulled past its end, up to 100 rows), with head pictures and the player's own place below.

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/ToggleMenuItem.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"
#include "game/common/SceneTags.h"
#include "game/online/LeaderboardView.h"
#include "game/profile/UserInfo.h"

class MyTableView;
namespace eng {
class AtlasLabel;
class Label;
class Sprite;
}  // namespace eng

class RankingListLayer : public eng::Layer,
                         public eng::TableViewDataSource,
                         public eng::TableViewDelegate,
                         public LeaderboardView {
public:
    static constexpr int kTag = SceneTags::kLeaderboards;
    static constexpr int kLenTab = 7;    // also the length table's tag
    static constexpr int kKillsTab = 8;  // also the kills table's tag
    static constexpr size_t kMaxRows = 100;
    static constexpr float kCellHeight = 135;
    static constexpr float kPullToPage = 20;  // design px past the end that ask for a page
    // A best length or kill count outside 0..kMaxValue is no real record: the row is dropped.
    static constexpr int kMaxValue = 9999999;

    static eng::RefPtr<RankingListLayer> create();
    bool init() override;

    // LeaderboardView
    int countReply() override { return ++replyCount; }
    void initRanklist() override;
    void request() override;
    void clearRequestPending() override { requestPending = false; }
    void headsArrived() override;

    void sendItemToRankingList();
    void getHeadFromServer(const std::string& uid);
    void addRankingList();
    void addMyInfo();
    void addMyRankingList();
    void addBackGround();
    void addBackMenu();
    void lenCallback(eng::Ref* sender);
    void moveIn();
    void moveOut();

    // Table callbacks
    eng::Size cellSizeForTable(eng::TableView* table) override;
    eng::RefPtr<eng::TableViewCell> tableCellAtIndex(eng::TableView* table, ptrdiff_t idx) override;
    ptrdiff_t numberOfCellsInTableView(eng::TableView* table) override;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;
    void scrollViewDidScroll(eng::ScrollView* view) override;

    void onEnter() override;
    void onExit() override;

    int getCurrentTab() const { return currentTab; }
    bool isRequestPending() const { return requestPending; }
    const std::vector<UserInfo::UserData>& rowsOf(int tab) const {
        return tab == kLenTab ? lenRows : killsRows;
    }
    MyTableView* tableOf(int tab) const { return tab == kLenTab ? lenTable : killsTable; }
    eng::ToggleMenuItem* getTab() const { return tabToggle; }

private:
    // Appends the rows of a board's reply list that are new to it and sane; empties the list.
    void takeRows(std::vector<UserInfo::UserData>& arrived, std::vector<UserInfo::UserData>& rows,
                  bool lengthBoard);
    void reloadKeepingRows(MyTableView* table, size_t rowsBefore);

    eng::NineSliceSprite* panel = nullptr;
    MyTableView* lenTable = nullptr;
    MyTableView* killsTable = nullptr;
    eng::ToggleMenuItem* tabToggle = nullptr;
    int currentTab = kLenTab;
    bool requestPending = true;
    std::vector<UserInfo::UserData> lenRows;
    std::vector<UserInfo::UserData> killsRows;
    std::vector<UserInfo::Head> heads;
    int replyCount = 0;
    eng::AtlasLabel* myRankLabel = nullptr;
    eng::AtlasLabel* myValueLabel = nullptr;
    eng::Label* valueHeader = nullptr;
    bool built = false;
};
