#pragma once
// The world layer of a battle: the tiled map with every food item and snake, scrolled so that
// the player's head stays in the middle, and the battle's per-frame loop in its fixed order.

#include <vector>

#include "engine/scene/Layer.h"
#include "engine/tiled/TiledMap.h"
#include "game/online/PkWorldView.h"
#include "game/world/AI.h"
#include "game/world/BeanPulse.h"
#include "game/world/Food.h"
#include "game/world/PlayerControl.h"
#include "game/world/RealSnake.h"
#include "game/world/Snake.h"
#include "game/world/SpatialGrid.h"

class GameLayer : public eng::Layer, public PkWorldView {
public:
    static eng::RefPtr<GameLayer> createWithEndless();
    static eng::RefPtr<GameLayer> createWithPk();
    bool initWithEndless();
    bool initWithPk();

    // The running scene's world layer (its child tagged SceneTags::kWorld), or null.
    static GameLayer* current();

    void addMap();
    void addPlayer();
    void addAI();
    eng::Vec2 randomPosition();
    void mapMove(float dt);
    void update(float dt) override;
    void updateRanklist();

    // Beans: the 10 s top-up of every map area to 15 beans, and one area's placement.
    void addFood(float dt);
    void partFood(int area, int xMin, int xMax, int yMin, int yMax, int count);

    // PK: one relayed state: ignored (own echo, blocked uid, dead newcomer), steering a known
    // remote snake, or creating a new one.
    void receiveInitRealInfo(const UserInfo::InitRealSnakeInfo& record) override;
    // PK: the first relay reply removes the matchmaking overlay (which resumes the world).
    void liftPkOverlay() override;
    // PK: the room's id arrived: the player's first state goes out.
    void roomEntered() override;
    // PK dead-player list: blocked uids, removal of the first entry, the per-frame countdown.
    bool isRealSnakeInDeadUidInfo(const std::string& uid) const;
    void removeObjFromDeadUidInfoList(const std::string& uid);
    void checkDeadUidList(float dt);
    // PK: takes a living player out of the room (status dead without the death handling, the
    // final state, off the HUD and the map, the frame loop stopped). False when there was none.
    bool leaveRoom() override;
    // The player's snake leaves the battle: player none, HUD and joystick let go, off the map.
    void takePlayerOff();
    // The HUD forgets the player: its ranking entry and the joystick's snake.
    static void releaseHudPlayer();

    // The food list and its index. Items join at the end (with the next seq) and leave from
    // anywhere in O(1): the last item takes the leaver's place, so the list is in no particular
    // order; every lookup answers in seq order, with or without the index.
    void appendFood(const eng::RefPtr<Food>& food);
    // keepPicture: the item stays on the map (an eaten item's picture removes itself).
    void removeFood(Food* food, bool keepPicture = false);
    // Food whose circle touches `box`, the newest (highest seq) first.
    std::vector<Food*>& foodHits(const eng::Rect& box);
    // The dead-body piece nearest to `from` closer than `range` (the lowest seq on a tie).
    Food* nearestDeadBody(eng::Vec2 from, float range);
    // Switches the grid index of food and AI bodies on (default) or off (plain walks).
    void setUseIndex(bool on);
    bool getUseIndex() const { return useIndex; }

    eng::Size getMapSize() const;
    // Bean counts of the 25 map areas (index i + 5 j).
    std::vector<int> beansPerArea() const;

    eng::TiledMap* tiledMap = nullptr;
    eng::RefPtr<Snake> player;
    eng::Vec2 playerPos{0.0f, 0.0f};
    AI* ai = nullptr;
    std::vector<eng::RefPtr<Food>> foods;
    eng::RefPtr<BeanPulse> beanPulse;                // every bean's swell and shrink, grouped
    std::vector<eng::RefPtr<RealSnake>> realSnakes;  // the remote players' snakes (PK)
    float sendTimer = 0.0f;                          // PK: seconds since the last state send
    bool pkLoading = true;                           // PK: the matchmaking overlay is still up
    std::vector<RealSnake::DeadUidInfo> deadUids;    // PK: remote players that died here lately
    float playerSeconds = 0.0f;                      // how long the player's snake has lived
    eng::RefPtr<PlayerControl> playerControl;        // the battle view's controls; none without a view

private:
    bool initWorld();
    void areaTiles(int& cw, int& ch) const;
    void indexFood(Food* food);

    bool useIndex = true;
    long long nextFoodSeq = 0;
    SpatialGrid<Food> foodGrid;
    SpatialGrid<Food> deadBodyGrid;
    std::vector<Food*> hitScratch;
    std::vector<std::pair<int, int>> chosenScratch;
};
