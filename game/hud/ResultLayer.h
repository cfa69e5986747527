#pragma once
// The result panel over a finished battle: kills and score, back to the menu or play again.
// While it opens it updates the records that improved; the database and the service's copy
// follow in the next frames (RecordSaver).

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"

class MyDialogBox;

class ResultLayer : public eng::Layer {
public:
    static eng::RefPtr<ResultLayer> create(int kills, int score);
    // The panel over the running battle, which goes on behind it, opening once the death has played.
    static void openOverBattle(int kills, int score);
    bool init(int kills, int score);

    void addBackGround();
    void addMenu();
    void saveResult();
    void moveIn();
    void moveOut();
    // The player's death plays first: the backdrop dims the battle over `seconds`, then moveIn.
    // The buttons answer only once the panel is up.
    void openAfter(float seconds);
    static constexpr float kDeathSeconds = 0.8f;
    // What ended the battle: the killer's name (empty: the border) and the time survived; "new
    // record" beside it when the battle beat the best score or the most kills.
    void showDeath(const std::string& killer, float secondsSurvived);
    bool getNewRecord() const { return newRecord; }

    void backCallback(eng::Ref* sender);
    void againCallback(eng::Ref* sender);

private:
    void stopWorld();

    MyDialogBox* panel = nullptr;
    eng::Node* backdrop = nullptr;
    eng::Menu* menu = nullptr;
    int score = 0;
    int kills = 0;
    bool newRecord = false;
};
