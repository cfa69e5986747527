#pragma once
// `snake --start battle` / `--start pk`: straight into an endless or a PK battle as the visitor, for testing and play.

#include "engine/scene/Scene.h"
#include "game/profile/UserInfo.h"

class BattleQuickStart {
public:
    // Loads the battle's sprite sheets, logs in as the visitor (creating the visitor account on
    // first use, as the visitor login does) and answers a fresh endless battle scene.
    static eng::RefPtr<eng::Scene> createEndlessBattle();
    // The same into a PK battle against the service of the settings (or --service).
    static eng::RefPtr<eng::Scene> createPkBattle();

private:
    static eng::RefPtr<eng::Scene> createBattle(UserInfo::PlayMode playMode);
};
