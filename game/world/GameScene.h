#pragma once
// The battle scene: the world layer (SceneTags::kWorld), the HUD (kHud) and, in PK mode, the
// matchmaking overlay (kPkOverlay). Built fresh for every battle.

#include "engine/scene/Scene.h"

class GameScene : public eng::Scene {
public:
    static eng::RefPtr<GameScene> create();
    bool init() override;
    ~GameScene() override;

    void onEnter() override;
    void onExit() override;

    // PK: asks the game service for a room (0.5 s after the scene was built).
    void getRoomId(float dt);
    // Asks the game service for the best record (the service client shows it on the HUD).
    void requestBestRecord();
    // Off: battles invent the best record at once instead of asking the service, so that runs
    // without a service (tests, benchmarks) repeat exactly. On by default.
    static void setAskService(bool ask);

private:
    static bool askService;
};
