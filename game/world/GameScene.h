#pragma once
// The battle scene: the world layer (tag 1), the HUD (tag 2) and, in PK mode, the matchmaking
// overlay (tag 4). Built fresh for every battle.

#include "engine/scene/Scene.h"

class GameScene : public eng::Scene {
public:
    static eng::RefPtr<GameScene> create();
    bool init() override;
    ~GameScene() override;

    void onEnter() override;
    void onExit() override;

    // Asks for the best record; until the service client answers, the HUD invents one.
    void requestBestRecord();
};
