// EnemySnake: the two kinds of newcomers, the steering timers, the look-ahead, the food chase,
// kills and the replacement after death.

#include "game/world/EnemySnake.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "game/common/Global.h"
#include "game/profile/UserInfo.h"
#include "game/world/AI.h"
#include "game/world/GameLayer.h"
#include "game/world/NamePool.h"
#include "game/world/Skins.h"
#include "game/world/WorldMath.h"

namespace {
constexpr float kLookAheadSeconds = 0.2f;
constexpr float kSpeedUpSeconds = 2.0f;
constexpr float kProbeDistance = 200.0f;  // px ahead of the head
constexpr float kChaseRange = 600.0f;     // px to the farthest dead-body food chased
constexpr int kChaseSpeedScore = 44;      // speeds up only above this score
constexpr float kSpawnInset = 400.0f;     // px from the border
constexpr float kWallClearance = 200.0f;  // px from any wall tile
constexpr float kInvincibleSeconds = 3.0f;
constexpr float kFramesPerSecond = 60.0f;  // movement is counted in path points a frame

eng::Vec2 randomHeading() {
    int x = Global::randInt(-100, 100);
    int y = Global::randInt(-100, 100);
    return world::unit(eng::Vec2(static_cast<float>(x), static_cast<float>(y)));
}
}  // namespace

eng::RefPtr<EnemySnake> EnemySnake::createWithOld(SnakeType snakeType, eng::Vec2 pos) {
    eng::RefPtr<EnemySnake> snake(new EnemySnake());
    if (!snake->initWithOld(snakeType, pos)) return nullptr;
    return snake;
}

eng::RefPtr<EnemySnake> EnemySnake::createWithNew(SnakeType snakeType, eng::Vec2 pos) {
    eng::RefPtr<EnemySnake> snake(new EnemySnake());
    if (!snake->initWithNew(snakeType, pos)) return nullptr;
    return snake;
}

// The fields are filled before finishInit because that call builds the label and the body. curDir
// and nextDir start equal, so the snake does not begin its life in a turn.
bool EnemySnake::initWithOld(SnakeType snakeType, eng::Vec2 pos) {
    if (!Node::init()) return false;
    nextDir = curDir = randomHeading();
    type = snakeType;
    headPos = pos;
    skinId = Global::randInt(1, Skins::kCount + 1);
    length = Global::randInt(5, 10);
    invincible = false;
    breakNum = Global::randInt(2, 200);
    avoidTimer = kLookAheadSeconds;
    // A random first wait keeps snakes made in the same frame from all changing their heading
    // together.
    rotateTimer = Global::randFloat(1, 4);
    snakeScale = getSize(length);
    return finishInit();
}

bool EnemySnake::initWithNew(SnakeType snakeType, eng::Vec2 pos) {
    if (!Node::init()) return false;
    type = snakeType;
    headPos = pos;
    skinId = Global::randInt(1, Skins::kCount + 1);
    length = 4;
    nextDir = curDir = eng::Vec2(0.0f, 1.0f);
    avoidTimer = kLookAheadSeconds;
    rotateTimer = Global::randFloat(1, 4);
    if (!finishInit()) return false;
    addInvincible();
    // The shield ends by this timer alone; until then collisionWithAI returns at once, so the
    // newcomer cannot die on another snake's body there.
    scheduleOnce([this](float t) { spellInvincible(t); }, kInvincibleSeconds, "spellInvincible");
    return true;
}

bool EnemySnake::finishInit() {
    setRandomName();
    addName();
    addHeadAndBodies();
    // A snake without segments is refused here, which makes the create functions return null.
    if (bodies.empty()) return false;
    setCascadeOpacityEnabled(true);
    return true;
}

void EnemySnake::setRandomName() {
    UserInfo* profile = UserInfo::getInstance();
    int r = Global::randInt(1, 200);
    // About three draws in four try the profile's list of names. When the list has no unused name
    // left, or the draw is 50 or less, a generated name is taken instead.
    if (r > 50 && NamePool::drawUnused(profile->aiNames, profile->usedAiNames, name)) return;
    name = NamePool::generatedName();
}

void EnemySnake::addName() {
    addNameLabel(name, eng::Color3B::GRAY);
}

// ---- steering

void EnemySnake::check(float dt) {
    // Each sighting of food sets this timer back to 2 s, so a chase stays fast while food is in
    // view and drops to normal speed at most 2 s after the last sighting.
    speedTimer -= dt;
    if (speedTimer <= 0.0f) {
        speedTimer = kSpeedUpSeconds;
        if (curSpeedScale == 2) curSpeedScale = 1;
    }
    avoidTimer -= dt;
    if (avoidTimer <= 0.0f) {
        // Swerving comes before eating: a look that finds danger has already set nextDir, and the
        // food search is left out until the next look, 0.2 s later.
        if (!avoidEnemyAndBorder()) {
            checkNearestDeadBody();
            if (target) {
                eng::Vec2 d = target->getPosition() - headPos;
                // Food exactly under the head gives no direction to steer in, so the heading is
                // kept.
                if (d.x != 0.0f || d.y != 0.0f) {
                    // Food that close to the border is approached at normal speed: at double
                    // speed the turn after it would carry the head over the edge.
                    if (nearBorderForTurn(target->getPosition()))
                        curSpeedScale = 1;
                    else if (getScore() > kChaseSpeedScore)
                        curSpeedScale = 2;
                    nextDir = world::unit(d);
                    speedTimer = kSpeedUpSeconds;
                }
            }
        }
        avoidTimer = kLookAheadSeconds;
    }
    rotateTimer -= dt;
    if (rotateTimer <= 0.0f) {
        randomRotate();
        rotateTimer = Global::randFloat(1, 4);
    }
}

// Stops at the first probe that reports danger, because avoidAt has then chosen the new heading.
// With curSpeedScale 2 the probes lie 200 and 400 px ahead along curDir, the way the head faces
// now rather than the way it is turning to.
bool EnemySnake::avoidEnemyAndBorder() {
    // Between two looks a snake covers 104 px, at double speed 208 px: more than one probe's
    // reach. So a faster snake looks farther, one probe point per 200 px, the nearest first.
    for (int k = 1; k <= std::max(curSpeedScale, 1); ++k)
        if (avoidAt(headPos + curDir * (kProbeDistance * static_cast<float>(k)))) return true;
    return false;
}

bool EnemySnake::nearBorderForTurn(eng::Vec2 p) const {
    GameLayer* layer = GameLayer::current();
    if (!layer) return false;
    // The turning circle at double speed: radius = speed / turn rate.
    const float fastSpeed = initSpeed * 2.0f * kFramesPerSecond;  // px per second
    // A circle's diameter is twice speed / turn rate: 1000 px per second at a turn rate of 5 would
    // need 2 * 1000 / 5 = 400 px of room.
    const float turnDiameter = 2.0f * fastSpeed / rotateSpeed;
    return world::borderDistance(p, layer->getMapSize()) < turnDiameter;
}

// Tests AI bodies first, then the player's body, then the border, and the first danger found sets
// nextDir. True means nextDir was changed; on false it is untouched.
bool EnemySnake::avoidAt(eng::Vec2 p) {
    GameLayer* layer = GameLayer::current();
    if (!layer) return false;
    float r = width / 2.0f;
    if (layer->ai) {
        if (Snake* other = layer->ai->firstBodyHit(this, p, r, &headPos)) {
            // The escape leads away from the other snake's head, not from the segment that was
            // touched.
            nextDir = world::unit(headPos - other->getHeadPos());
            return true;
        }
    }
    Snake* player = layer->player.get();
    if (player && player->getStatus() != STATUS::DEAD && bodyTouches(*player, p, r)) {
        eng::Vec2 d = headPos - player->getHeadPos();
        // Two heads on the same spot give no direction away, so the test goes on to the border
        // instead.
        if (d.x != 0.0f || d.y != 0.0f) {
            nextDir = world::unit(d);
            return true;
        }
    }
    eng::Size map = layer->getMapSize();
    eng::Vec2 v(0.0f, 0.0f);
    // Each axis a probe overshoots adds a push back inward. Past the right border alone the
    // heading becomes (-1, 0); past the top right corner it points diagonally down and left.
    if (p.x > map.width)
        v.x = -1.0f;
    else if (p.x < 0.0f)
        v.x = 1.0f;
    if (p.y > map.height)
        v.y = -1.0f;
    else if (p.y < 0.0f)
        v.y = 1.0f;
    if (v.x != 0.0f || v.y != 0.0f) {
        nextDir = world::unit(v);
        return true;
    }
    return false;
}

void EnemySnake::checkNearestDeadBody() {
    GameLayer* layer = GameLayer::current();
    // Replaced at every search, by null when nothing lies in range. The counted reference keeps
    // the piece a valid object even if another snake eats it before the next look.
    target = layer ? layer->nearestDeadBody(headPos, kChaseRange) : nullptr;
}

void EnemySnake::randomRotate() {
    nextDir = randomHeading();
}

eng::Vec2 EnemySnake::randomPosition(eng::TiledMap* map) {
    eng::Size size = map->getContentSize();
    // Draws until a spot is clear of walls, so the map must be larger than 800 px each way and
    // have at least one such spot.
    for (;;) {
        float x = Global::randFloat(kSpawnInset, size.width - kSpawnInset);
        float y = Global::randFloat(kSpawnInset, size.height - kSpawnInset);
        if (!AI::nearWall(map, eng::Vec2(x, y), kWallClearance)) return eng::Vec2(x, y);
    }
}

// ---- kills and death

void EnemySnake::collisionWithAI() {
    if (status == STATUS::DEAD || invincible) return;
    GameLayer* layer = GameLayer::current();
    if (!layer) return;
    float r = width / 2.0f;
    if (layer->ai) {
        if (Snake* killer = layer->ai->firstBodyHit(this, headPos, r, nullptr)) {
            killer->setBreakNum(killer->getBreakNum() + 1);
            setStatus(STATUS::DEAD);
            // Returning here keeps one death from being settled a second time on the player's
            // body.
            return;
        }
    }
    dieOnPlayerBody(*layer, r);
}

void EnemySnake::dead() {
    // Leaving the manager's list can drop a reference to this snake, so one is held until the
    // function ends.
    eng::RefPtr<EnemySnake> keep(this);
    if (auto* manager = dynamic_cast<AI*>(getParent())) manager->removeEnemy(this);
    for (auto& child : getChildren()) child->setVisible(false);
    dropBody();
    // The hidden node stays in the tree for now; the removal runs from the scheduler, after the
    // code that is handling this death has returned.
    scheduleOnce([this](float t) { removeSelf(t); }, 0.0f, "removeSelf");
}

void EnemySnake::removeSelf(float /*dt*/) {
    eng::RefPtr<EnemySnake> keep(this);
    // The name is given back first, so the replacement created on the next line may already draw
    // it.
    UserInfo::getInstance()->removeNameFromNameUsedList(name);
    // The manager is found through the parent, so this has to come before removeFromParent.
    if (auto* manager = dynamic_cast<AI*>(getParent())) manager->addNewEnemy(manager->replacementPosition());
    removeFromParent();
}
