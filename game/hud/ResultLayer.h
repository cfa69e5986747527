#pragma once
// The result panel over a finished battle: kills and score, back to the menu or play again.
// While it opens it updates the records that improved; the database and the service's copy
// follow in the next frames (RecordSaver).

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

class MyDialogBox;

class ResultLayer : public eng::Layer {
public:
    static eng::RefPtr<ResultLayer> create(int kills, int score);
    bool init(int kills, int score);

    void addBackGround();
    void addMenu();
    void saveResult();
    void moveIn();
    void moveOut();

    void backCallback(eng::Ref* sender);
    void againCallback(eng::Ref* sender);

private:
    void stopWorld();

    MyDialogBox* panel = nullptr;
    int score = 0;
    int kills = 0;
};
