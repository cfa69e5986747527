#pragma once
// `snake --start battle`: straight into an endless battle as the visitor, for testing and play.

#include "engine/scene/Scene.h"

class BattleQuickStart {
public:
    // Loads the battle's sprite sheets, logs in as the visitor (creating the visitor account on
    // first use, as the visitor login does) and answers a fresh endless battle scene.
    static eng::RefPtr<eng::Scene> createEndlessBattle();
};
