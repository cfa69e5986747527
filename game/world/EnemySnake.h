#pragma once
// An AI snake: a Snake with a name and a simple steering rule (look 200 px ahead, 400 px while
// speeding, and swerve; chase the nearest dead-body food; now and then a random heading).

#include <string>

#include "engine/tiled/TiledMap.h"
#include "game/world/Food.h"
#include "game/world/Snake.h"

class EnemySnake : public Snake {
public:
    // Pre-grown: 5 to 9 segments, a random kill count, no shield.
    static eng::RefPtr<EnemySnake> createWithOld(SnakeType type, eng::Vec2 pos);
    // Fresh: 4 segments heading up, invincible for 3 s.
    static eng::RefPtr<EnemySnake> createWithNew(SnakeType type, eng::Vec2 pos);
    bool initWithOld(SnakeType type, eng::Vec2 pos);
    bool initWithNew(SnakeType type, eng::Vec2 pos);

    void check(float dt);
    bool avoidEnemyAndBorder();
    void checkNearestDeadBody();
    void randomRotate();
    static eng::Vec2 randomPosition(eng::TiledMap* map);
    void setRandomName();

    void addName() override;
    void collisionWithAI() override;
    void dead() override;
    void removeSelf(float dt) override;

    const std::string& getName() const { return name; }
    const std::string& getDisplayName() const override { return name; }
    Food* getTarget() const { return target.get(); }

private:
    bool finishInit();
    // One probe point of the look-ahead: bodies of AI snakes and the player, then the border.
    bool avoidAt(eng::Vec2 p);
    // True when p lies closer to the border than the snake's turning circle at double speed.
    bool nearBorderForTurn(eng::Vec2 p) const;

    std::string name;
    eng::RefPtr<Food> target;
    float avoidTimer = 0.2f;   // seconds to the next look-ahead
    float rotateTimer = 1.0f;  // seconds to the next random heading
    float speedTimer = 0.0f;   // seconds until a speed-up ends
};
