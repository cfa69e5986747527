// AI: the 20 starting snakes, the per-frame walk over them, replacements, and the body test
// over every AI snake (a plain walk, or the uniform-grid index with the same answers).

#include "game/world/AI.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "game/common/Global.h"
#include "game/profile/MySqlite.h"
#include "game/profile/UserInfo.h"
#include "game/world/GameLayer.h"
#include "game/world/MapTiles.h"
#include "game/world/WorldMath.h"

namespace {
constexpr int kEnemyCount = 20;
constexpr float kSpawnInset = 400.0f;     // px from the border
constexpr float kStartSpacing = 400.0f;   // px between two starting snakes
constexpr float kWallClearance = 200.0f;  // px from any wall tile
constexpr int kVeteranKills = 20;         // kills that make a snake a veteran
constexpr int kVeteranLimit = 11;         // with this many veterans newcomers start fresh
constexpr float kGridCell = 128.0f;       // px
// A newcomer's chain reaches 8 segment spacings (48 px) behind its head, plus half a segment.
constexpr float kReplacementClearance = 450.0f;  // px
constexpr int kPlacementDraws = 200;

// Distance from p to the box (0 inside it).
float distanceToBox(eng::Vec2 p, const eng::Rect& box) {
    float dx = std::max({box.getMinX() - p.x, 0.0f, p.x - box.getMaxX()});
    float dy = std::max({box.getMinY() - p.y, 0.0f, p.y - box.getMaxY()});
    return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

eng::RefPtr<AI> AI::create(eng::TiledMap* map) {
    eng::RefPtr<AI> ai(new AI());
    if (!ai->init(map)) return nullptr;
    return ai;
}

bool AI::init(eng::TiledMap* map) {
    if (!Node::init()) return false;
    tiledMap = map;
    eng::Size size = map ? map->getContentSize() : eng::Size(0.0f, 0.0f);
    bodyGrid.reset(size.width, size.height, kGridCell);

    MySqlite* db = MySqlite::getInstance();
    db->openSqlite();
    UserInfo::getInstance()->aiNames = db->getAllName();
    db->closeSqlite();

    if (UserInfo::getInstance()->playMode == UserInfo::PlayMode::ENDLESS) addEnemySnake();
    return true;
}

AI::~AI() {
    UserInfo::getInstance()->aiNames.clear();
    UserInfo::getInstance()->usedAiNames.clear();
    for (auto& snake : enemies) snake->leaveBodyIndex();
}

bool AI::nearWall(eng::TiledMap* map, eng::Vec2 centre, float radius) {
    eng::TileLayer* road = map ? map->getLayer("road") : nullptr;
    if (!road) return false;
    eng::Size tiles = map->getMapSize();
    eng::Size tile = map->getTileSize();
    // Only tiles whose box can reach the circle need a look (one tile of slack for boxes that
    // touch it exactly); the answer is that of examining every tile.
    auto first = [](float v, float step) { return std::max(0, static_cast<int>(std::floor(v / step)) - 1); };
    auto last = [](float v, float step, float count) {
        return std::min(static_cast<int>(count) - 1, static_cast<int>(std::floor(v / step)) + 1);
    };
    int c0 = first(centre.x - radius, tile.width), c1 = last(centre.x + radius, tile.width, tiles.width);
    int rowsUp0 = first(centre.y - radius, tile.height);
    int rowsUp1 = last(centre.y + radius, tile.height, tiles.height);
    for (int up = rowsUp0; up <= rowsUp1; ++up) {
        int ty = static_cast<int>(tiles.height) - 1 - up;  // tile rows count from the top
        for (int tx = c0; tx <= c1; ++tx) {
            if (world::tileGid(*road, tx, ty) != world::kWallGid) continue;
            eng::Rect box(tx * tile.width, up * tile.height, tile.width, tile.height);
            if (world::circleHitsRect(centre, radius, box)) return true;
        }
    }
    return false;
}

void AI::addEnemySnake() {
    eng::Size size = tiledMap->getContentSize();
    // The player's spawn is spaced like another starting snake: no AI starts on the player.
    std::vector<eng::Vec2> taken;
    for (const auto& child : tiledMap->getChildren())
        if (auto* snake = dynamic_cast<Snake*>(child.get());
            snake && snake->getType() == Snake::SnakeType::PLAYER)
            taken.push_back(snake->getHeadPos());
    std::vector<eng::Vec2> accepted;
    while (static_cast<int>(accepted.size()) < kEnemyCount) {
        float x = Global::randFloat(kSpawnInset, size.width - kSpawnInset);
        float y = Global::randFloat(kSpawnInset, size.height - kSpawnInset);
        eng::Rect probe(x, y, 1.0f, 1.0f);
        bool crowded = false;
        for (const eng::Vec2& p : accepted)
            if (world::circleHitsRect(p, kStartSpacing, probe)) crowded = true;
        for (const eng::Vec2& p : taken)
            if (world::circleHitsRect(p, kStartSpacing, probe)) crowded = true;
        if (crowded || nearWall(tiledMap, eng::Vec2(x, y), kWallClearance)) continue;
        accepted.emplace_back(x, y);
    }
    for (const eng::Vec2& p : accepted) {
        auto snake = EnemySnake::createWithOld(Snake::SnakeType::ENEMY, p);
        if (snake) addEnemy(snake);
    }
}

void AI::addEnemy(const eng::RefPtr<EnemySnake>& snake) {
    addChild(snake);
    snake->setPosition(0.0f, 0.0f);
    snake->listSeq = nextSeq++;
    enemies.push_back(snake);
    if (useIndex) snake->joinBodyIndex(&bodyGrid);
}

void AI::addNewEnemy(eng::Vec2 pos) {
    int veterans = 0;
    for (auto& snake : enemies)
        if (snake->getBreakNum() >= kVeteranKills) ++veterans;
    auto snake = veterans < kVeteranLimit ? EnemySnake::createWithOld(Snake::SnakeType::ENEMY, pos)
                                          : EnemySnake::createWithNew(Snake::SnakeType::ENEMY, pos);
    if (snake) addEnemy(snake);
}

void AI::removeEnemy(EnemySnake* snake) {
    for (auto it = enemies.begin(); it != enemies.end(); ++it) {
        if (it->get() != snake) continue;
        snake->leaveBodyIndex();
        enemies.erase(it);
        return;
    }
}

void AI::aiMoveAndCheck(float dt) {
    for (size_t i = 0; i < enemies.size(); ++i) {
        EnemySnake* snake = enemies[i].get();
        snake->move(dt);
        snake->rotate(dt);
        snake->check(dt);
        snake->checkReduceBody(dt);
    }
}

void AI::collision() {
    // A snake that dies leaves the list at once; the walk goes on with the one before it.
    for (size_t i = enemies.size(); i-- > 0;) {
        if (i >= enemies.size()) continue;
        eng::RefPtr<EnemySnake> snake = enemies[i];
        snake->collisionWithAI();
        snake->collisionWithWall();
        snake->checkEatFood();
    }
}

Snake* AI::firstBodyHit(const Snake* skip, eng::Vec2 centre, float radius, const eng::Vec2* awayFrom) {
    auto counts = [&](const Snake* other) {
        return other != skip && other->getStatus() != Snake::STATUS::DEAD &&
               !(awayFrom && other->getHeadPos().x == awayFrom->x && other->getHeadPos().y == awayFrom->y);
    };
    if (!useIndex) {
        for (size_t i = enemies.size(); i-- > 0;) {
            const EnemySnake* other = enemies[i].get();
            if (counts(other) && Snake::bodyTouches(*other, centre, radius)) return enemies[i].get();
        }
        return nullptr;
    }
    // The walk's first hit is the hit snake that joined the list last.
    Snake* best = nullptr;
    eng::Rect area(centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
    bodyGrid.query(area, [&](SnakeNode* node) {
        auto* owner = static_cast<Snake*>(node->getParent());
        if (best && owner->listSeq <= best->listSeq) return;
        int index = node->getId() - 1;
        if (index < 1 || index > static_cast<int>(owner->getBodies().size()) - 2 || !counts(owner)) return;
        if (world::circleHitsRect(centre, radius, node->getBoundingBox())) best = owner;
    });
    return best;
}

eng::Vec2 AI::replacementPosition() {
    eng::Vec2 best = EnemySnake::randomPosition(tiledMap);
    float bestClearance = clearance(best);
    for (int draw = 1; draw < kPlacementDraws && bestClearance < kReplacementClearance; ++draw) {
        eng::Vec2 p = EnemySnake::randomPosition(tiledMap);
        float c = clearance(p, bestClearance);  // only a clearer point matters
        if (c > bestClearance) {
            best = p;
            bestClearance = c;
        }
    }
    return best;
}

float AI::clearance(eng::Vec2 p, float atMost) const {
    float nearest = INFINITY;
    auto measure = [&](const Snake& snake) {
        if (snake.getStatus() == Snake::STATUS::DEAD || nearest <= atMost) return;
        for (const auto& node : snake.getBodies())
            nearest = std::min(nearest, distanceToBox(p, node->getBoundingBox()));
    };
    if (useIndex) {
        // Placement only asks whether a point is clear by kReplacementClearance and, below that,
        // which point is clearest: segments farther away change neither answer.
        auto closer = [&](SnakeNode* node) {
            auto* owner = static_cast<Snake*>(node->getParent());
            if (owner->getStatus() != Snake::STATUS::DEAD)
                nearest = std::min(nearest, distanceToBox(p, node->getBoundingBox()));
            return nearest <= atMost;
        };
        auto around = [&](float reach) { return eng::Rect(p.x - reach, p.y - reach, 2.0f * reach, 2.0f * reach); };
        // The segments within `atMost` first: on a crowded map one of them rules the point out
        // before the whole neighbourhood is measured.
        const float near = std::min(atMost, kReplacementClearance);
        if (near > 0.0f && bodyGrid.queryUntil(around(near), closer)) return nearest;
        if (bodyGrid.queryUntil(around(kReplacementClearance), closer)) return nearest;
    } else {
        for (const auto& snake : enemies) measure(*snake);
    }
    if (GameLayer* layer = GameLayer::current()) {
        if (layer->player) measure(*layer->player);
        for (const auto& remote : layer->realSnakes) measure(*remote);
    }
    return nearest;
}

void AI::setUseIndex(bool on) {
    useIndex = on;
    for (auto& snake : enemies) snake->joinBodyIndex(on ? &bodyGrid : nullptr);
}
