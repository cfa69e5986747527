#pragma once
// The activity screen over the main menu (tag 13): the service's running activities, each with
// its reward button, in one tab and its notices in the other. What the player has seen is
// marked read in the local database (which ends the menu's blinking marker); a reward taken is
// stored at once (gold paid where the activity says so) and reported with saveUserPrize.

#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/ToggleMenuItem.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"
#include "game/common/SceneTags.h"
#include "game/online/ActivityView.h"
#include "game/profile/UserInfo.h"

class MyTableView;
class ActivityCell;

class ActivityLayer : public eng::Layer,
                      public eng::TableViewDataSource,
                      public eng::TableViewDelegate,
                      public ActivityView {
public:
    static constexpr int kTag = SceneTags::kActivities;
    static constexpr int kActivityTab = 4;
    static constexpr int kNoticeTab = 5;
    static constexpr int kActivityTableTag = 2;
    static constexpr int kNoticeTableTag = 3;
    static constexpr int kSaveFailedCaption = 84;
    // Gold rewards above this are no real activity: the entry is dropped.
    static constexpr int kMaxGoldReward = 1000000;
    static constexpr size_t kMaxEntries = 200;  // per tab

    static eng::RefPtr<ActivityLayer> create();
    bool init() override;

    // ActivityView
    void addNotice(const UserInfo::PrizeInfo& entry) override;
    void addActivity(const UserInfo::PrizeInfo& entry) override;
    void initPrizeList() override;
    void reloadTables() override;

    bool isReadReward(int id) const;
    bool isGetReward(int id) const;
    void setPrizeGet(int id, int value);
    void getRewardCallback(eng::Ref* sender, ActivityCell* cell, size_t index);
    void rewardNoticeCallback(eng::Ref* sender);
    void addBackGround();
    void addTableView();
    void addBackMenu();
    void moveIn();
    void moveOut();

    // Table callbacks
    eng::Size tableCellSizeForIndex(eng::TableView* table, ptrdiff_t idx) override;
    eng::RefPtr<eng::TableViewCell> tableCellAtIndex(eng::TableView* table, ptrdiff_t idx) override;
    ptrdiff_t numberOfCellsInTableView(eng::TableView* table) override;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;

    void onEnter() override;
    void onExit() override;

    int getCurrentTab() const { return currentTab; }
    const std::vector<UserInfo::PrizeInfo>& getActivities() const { return activities; }
    const std::vector<UserInfo::PrizeInfo>& getNotices() const { return notices; }
    MyTableView* getActivityTable() const { return activityTable; }
    MyTableView* getNoticeTable() const { return noticeTable; }
    eng::ToggleMenuItem* getTab() const { return tabToggle; }

private:
    // Adds entry to list unless it is there already, the list is full or its values are not sane.
    void addEntry(std::vector<UserInfo::PrizeInfo>& list, const UserInfo::PrizeInfo& entry, const char* what);
    // Marks the entries of list not yet read, with isGet; false when the database refused.
    bool markRead(const std::vector<UserInfo::PrizeInfo>& list, int isGet);

    eng::NineSliceSprite* panel = nullptr;
    MyTableView* activityTable = nullptr;
    MyTableView* noticeTable = nullptr;
    int currentTab = kActivityTab;
    eng::ToggleMenuItem* tabToggle = nullptr;
    bool noticesRecorded = false;
    std::vector<UserInfo::PrizeInfo> activities;
    std::vector<UserInfo::PrizeInfo> notices;
    std::vector<UserInfo::PrizeInfo> readPrizes;
};
