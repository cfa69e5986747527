#pragma once
// The AI manager: keeps 20 AI snakes on the map, moves and collides them every frame and
// replaces each one that dies.

#include <cmath>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/tiled/TiledMap.h"
#include "game/world/EnemySnake.h"
#include "game/world/SpatialGrid.h"

class AI : public eng::Node {
public:
    static eng::RefPtr<AI> create(eng::TiledMap* map);
    bool init(eng::TiledMap* map);
    using eng::Node::init;
    ~AI() override;

    void addEnemySnake();
    void aiMoveAndCheck(float dt);
    void collision();
    void addNewEnemy(eng::Vec2 pos);
    // Puts a snake into the AI node and at the end of the list.
    void addEnemy(const eng::RefPtr<EnemySnake>& snake);

    // Leaves the list at once when a snake dies (drops the list's reference).
    void removeEnemy(EnemySnake* snake);

    // The first AI snake, walking the list from the last to the first, one of whose harmful
    // segments touches the circle; `skip` is never hit. With `awayFrom`, snakes whose head sits
    // exactly there are passed over (no direction away from them).
    Snake* firstBodyHit(const Snake* skip, eng::Vec2 centre, float radius, const eng::Vec2* awayFrom);

    // Where a replacement goes: a random spawn point away from wall tiles, also clear of every
    // snake's segments by the reach of the longest newcomer's chain (the clearest of a bounded
    // number of draws on a crowded map).
    eng::Vec2 replacementPosition();
    // Distance from p to the nearest segment box of any living snake (AI, player, remote). Once
    // that is known to be at most `atMost`, the search stops and answers some distance no greater.
    float clearance(eng::Vec2 p, float atMost = -INFINITY) const;

    // True when a wall tile of the layer "road" touches the circle.
    static bool nearWall(eng::TiledMap* map, eng::Vec2 centre, float radius);

    // The body index (a uniform grid) instead of walking every segment; same answers.
    void setUseIndex(bool on);

    eng::TiledMap* tiledMap = nullptr;
    std::vector<eng::RefPtr<EnemySnake>> enemies;

private:
    bool useIndex = true;
    long long nextSeq = 0;
    SpatialGrid<SnakeNode> bodyGrid;
};
