#pragma once
// What the world tells whoever shows the battle to the player (the HUD implements it): the
// player's length and kills, a kill's banner, the player's place on the mini-map, the speed-up
// button's look, the player leaving the battle and the live ranking rows. The world never names
// the HUD; the battle scene builds it through the maker the HUD offers.

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "game/world/PlayerControl.h"

class BattleView {
public:
    // One row of the live ranking.
    struct UserBreakInfo {
        std::string name;
        int breakNum = 0;
        bool isPlayer = false;
    };
    // What the view shows now (the state dump reads it).
    struct Shown {
        int length = 0;
        int kills = 0;
        std::string bestName;
        int bestValue = 0;
    };
    using Maker = eng::RefPtr<eng::Node> (*)();

    virtual ~BattleView() = default;

    // The running scene's view (its child tagged SceneTags::kHud), or null.
    static BattleView* current();
    // The view's maker, offered once by the view's own code; make() answers null without one.
    static void setMaker(Maker maker);
    static eng::RefPtr<eng::Node> make();

    virtual void setLen(int score) = 0;
    virtual void setBreakNum(int kills) = 0;
    virtual void showKill(const std::string& victim) = 0;
    virtual void setPlayerPos(eng::Vec2 mapPos) = 0;
    virtual void showSpeedUpPressed(bool pressed) = 0;
    // The player's snake left the battle: its ranking entry and the joystick let go of it.
    virtual void releasePlayer() = 0;
    // The rows the world rewrites in place every frame, then reloadRanking shows them.
    virtual std::vector<UserBreakInfo>& rankingRows() = 0;
    virtual void reloadRanking() = 0;
    // The controls the world reads for the player's snake.
    virtual eng::RefPtr<PlayerControl> getPlayerControl() const = 0;
    virtual Shown shown() const = 0;
};
