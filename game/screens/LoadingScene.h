#pragma once
// The short waiting screen between screens: a snake, a caption and a growing row of dots, then
// the main menu (START) or a battle (GAME). The first one of a run asks for all head pictures.

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "game/common/DotRow.h"

class LoadingScene : public eng::Scene {
public:
    enum class LOAD_TYPE { START = 0, GAME = 1 };

    static eng::RefPtr<LoadingScene> create(LOAD_TYPE type);
    bool init(LOAD_TYPE type);

    // The backdrop map, the snake and caption 28 (also the PK matchmaking overlay's picture).
    static void addLoadingPicture(eng::Node* parent);

    void pointUpdate(float dt);
    void start(float dt);
    void game(float dt);

    LOAD_TYPE getLoadType() const { return loadType; }
    size_t getDotCount() const { return dots.size(); }

private:
    LOAD_TYPE loadType = LOAD_TYPE::START;
    int tick = 1;
    DotRow dots{eng::Vec2(1150, 390), 40};
};
