#pragma once
// The battle HUD: joystick and speed-up button, length and kill counters, the mini-map with the
// player's marker, the best record and the live kill ranking.

#include <string>
#include <vector>

#include "engine/core/Touch.h"
#include "engine/scene/AtlasLabel.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "game/online/BestRecordView.h"
#include "game/world/BattleView.h"

class UiLayer : public eng::Layer,
                public eng::TableViewDataSource,
                public eng::TableViewDelegate,
                public BattleView,
                public BestRecordView {
public:
    static eng::RefPtr<UiLayer> create();
    bool init() override;
    // The running scene's HUD (its child tagged SceneTags::kHud), or null.
    static UiLayer* current();

    void addUi();
    void addLabel();
    void addRankingList();
    void setRockerControlObj(float dt);

    void setLen(int score) override;
    void setBreakNum(int kills) override;
    void setPlayerPos(eng::Vec2 mapPos) override;
    void removePlayer();
    // removePlayer, and the joystick lets go of the snake.
    void releasePlayer() override;
    void setBestLabel();
    static std::string getRandomName();
    void setBestRecord(const std::string& name, int value) override;
    void showInventedBest() override;

    // The speed-up button's two pictures (the snake switches them while the button is held).
    void showSpeedUpPressed(bool pressed) override;
    // Shows rankList again (rows were rewritten in place); the table reloads only on a change.
    // The player's own place is pinned under the table while its row is not among the visible ones.
    void reloadRanking() override;
    std::vector<UserBreakInfo>& rankingRows() override { return rankList; }
    // The banner of a kill by the player.
    void showKill(const std::string& victim) override;
    eng::RefPtr<PlayerControl> getPlayerControl() const override { return control; }
    Shown shown() const override;
    // Rows of the ranking table shown whole (the tenth is cut off).
    static constexpr int kVisibleRows = 9;

    // Speed-up touch handlers (public so that tests can drive them like the dispatcher does).
    bool onSpeedUpBegan(eng::Touch* touch);
    void onSpeedUpEnded(eng::Touch* touch);

    void onEnter() override;
    void onExit() override;

    // Ranking table data source and delegate.
    eng::Size cellSizeForTable(eng::TableView* table) override;
    eng::RefPtr<eng::TableViewCell> tableCellAtIndex(eng::TableView* table, ptrdiff_t idx) override;
    ptrdiff_t numberOfCellsInTableView(eng::TableView* table) override;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;

    eng::Sprite* speedUpButton = nullptr;
    // The controls the world reads; the button writes speedUpHeld, which is the controls' flag.
    eng::RefPtr<PlayerControl> control{new PlayerControl()};
    bool& speedUpHeld = control->speedUpHeld;
    eng::AtlasLabel* lengthLabel = nullptr;
    eng::AtlasLabel* killsLabel = nullptr;
    std::vector<UserBreakInfo> rankList;
    eng::TableView* rankTable = nullptr;
    std::string bestName;
    int bestValue = 0;
    eng::Label* bestNameLabel = nullptr;
    eng::AtlasLabel* bestValueLabel = nullptr;
    eng::Size compassSize;
    eng::Sprite* playerMarker = nullptr;
    eng::Sprite* compass = nullptr;
    // The player's own place under the table ("第21名 name 0"), hidden while its row shows.
    eng::Node* ownPlaceBox = nullptr;
    eng::Label* ownPlaceLabel = nullptr;
    eng::Label* ownNameLabel = nullptr;
    eng::AtlasLabel* ownKillsLabel = nullptr;

private:
    void fillCell(eng::TableViewCell* cell, int row);
    bool sameAsShown() const;
    void addOwnPlace(float y);
    void showOwnPlace();
    // Dimmed while the player's score is too low to speed up.
    void showSpeedUpAllowed();

    std::vector<UserBreakInfo> shownRows;  // what the table shows now
    int shownLen = -1;
    int shownKills = -1;
    int shownOwnPlace = -1;  // 1-based; 0: the player has no row
    int shownOwnKills = -1;
    std::string shownOwnName;
};
