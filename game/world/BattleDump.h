#pragma once
// The headless dump's "game" object for a running battle: player, AI snakes, beans per area,
// dead-body food and the HUD as shown on screen.

#include <string>

class BattleDump {
public:
    // JSON object text of the running battle ("null" outside a battle).
    static std::string toJson();
};
