#pragma once
// A snake of the battle: the player's own, and the base of AI and remote snakes. It moves along
// its own path (segments follow the head point by point), turns toward a wanted heading, speeds
// up at the cost of length, eats, collides and dies.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/profile/UserInfo.h"
#include "game/world/SnakeNode.h"
#include "game/world/SpatialGrid.h"

class EnemySnake;
class GameLayer;

class Snake : public eng::Node {
public:
    enum class SnakeType { PLAYER = 0, ENEMY = 1, REAL = 2 };
    enum class STATUS { ALIVE = 0, DEAD = 1 };

    static eng::RefPtr<Snake> create(SnakeType type, int skinId, int length, eng::Vec2 dir, eng::Vec2 pos);
    bool init(SnakeType type, int skinId, int length, eng::Vec2 dir, eng::Vec2 pos);
    using eng::Node::init;
    // Off screen, a whole snake (segments, name, shield) is skipped in one test.
    Snake() { setCullOffScreen(true); }
    ~Snake() override;

    // Building the chain: addHeadAndBodies lays out a new snake, addBody adds one segment.
    void addHeadAndBodies();
    void addBody();

    // Per frame, in this order (the world's loop).
    void move(float dt);
    void rotate(float dt);
    void checkCanSpeedUp();
    void checkReduceBody(float dt);
    void checkEatFood();
    void collisionWithWall();

    bool canSpeedUp() const { return getScore() > 40; }
    int getScore() const { return length * 10 + growthPoints; }
    static float getSize(int length);
    void changeSize(float scale);

    void addInvincible();
    void spellInvincible(float dt);
    eng::Vec2 getInvinciblePos() const;

    STATUS getStatus() const { return status; }
    void setStatus(STATUS s);
    // Stores the status without the death handling: a player taken out of a PK room drops no
    // food and opens no result panel.
    void forceStatus(STATUS s) { status = s; }
    int getSkinId() const { return skinId; }
    int getGrowthPoints() const { return growthPoints; }
    void setGrowthPoints(int points) { growthPoints = points; }
    const std::vector<eng::RefPtr<SnakeNode>>& getBodies() const { return bodies; }

    // Who killed this snake: the owner of the body its head ran into; empty for the border.
    const std::string& getKilledBy() const { return killedBy; }

    // The name shown in the ranking (AI and remote snakes carry one).
    virtual const std::string& getDisplayName() const;

    virtual void addName();
    virtual void collisionWithAI();
    virtual void collisiionWithRealPlayer();
    virtual void dead();
    virtual void removeSelf(float dt);

    virtual SnakeType getType() const { return type; }
    virtual void setType(SnakeType v) { type = v; }
    virtual eng::Vec2 getNextDir() const { return nextDir; }
    virtual void setNextDir(eng::Vec2 v) { nextDir = v; }
    virtual eng::Vec2 getCurDir() const { return curDir; }
    virtual void setCurDir(eng::Vec2 v) { curDir = v; }
    virtual eng::Vec2 getHeadPos() const { return headPos; }
    virtual void setHeadPos(eng::Vec2 v) { headPos = v; }
    virtual int getLength() const { return length; }
    virtual void setLength(int v) { length = v; }
    virtual int getBreakNum() const { return breakNum; }
    virtual void setBreakNum(int v) { breakNum = v; }
    virtual float getWidth() const { return width; }
    virtual void setWidth(float v) { width = v; }
    virtual float getInitSpeed() const { return initSpeed; }
    virtual void setInitSpeed(float v) { initSpeed = v; }
    virtual int getCurSpeedScale() const { return curSpeedScale; }
    virtual void setCurSpeedScale(int v) { curSpeedScale = v; }
    virtual float getRotateSpeed() const { return rotateSpeed; }
    virtual void setRotateSpeed(float v) { rotateSpeed = v; }
    virtual bool getInvincible() const { return invincible; }
    virtual void setInvincible(bool v) { invincible = v; }
    virtual float getSnakeScale() const { return snakeScale; }
    virtual void setSnakeScale(float v) { snakeScale = v; }

    // The death of every kind of snake turns its segments into food.
    void dropBody();
    // PK: samples this snake into a state message and posts it (the player's snake only).
    void sendInitInfoToServer(float dt);
    // The state of this snake as the room relay carries it.
    void sampleState(UserInfo::InitRealSnakeInfo& info) const;

    // True when one of `other`'s harmful segments (second to second-to-last) touches the circle.
    static bool bodyTouches(const Snake& other, eng::Vec2 centre, float radius);

    // The result panel opened by the player's death (the front end registers it).
    using ResultOpener = std::function<void(int breakNum, int score)>;
    static void setResultOpener(ResultOpener opener);

    // The AI body index this snake's segments are kept in (null when not indexed).
    void joinBodyIndex(SpatialGrid<SnakeNode>* index);
    void leaveBodyIndex();
    long long listSeq = 0;  // order of joining the AI list (walks go by it)

protected:
    static constexpr float kSegmentSpacing = 48.0f;  // px of path between two segments
    int pointsPerSegment() const { return static_cast<int>(kSegmentSpacing / initSpeed); }
    // The name above the head (tag 1, drawn above everything of the snake).
    void addNameLabel(const std::string& text, eng::Color3B colour);
    // Head sprite width x scale; the body index and the shield follow size changes.
    void refreshWidth();
    void indexSegment(SnakeNode* node);
    void removeTail();
    void fitInvincibleSprite();
    // A rival's head that runs into the player's body dies and counts as the player's kill
    // (counter, banner, sound); false when the player is gone or not touched.
    bool dieOnPlayerBody(GameLayer& layer, float radius);

    SnakeType type = SnakeType::PLAYER;
    eng::Vec2 nextDir{0.0f, 0.0f};
    eng::Vec2 curDir{0.0f, 0.0f};
    eng::Vec2 headPos{0.0f, 0.0f};
    int length = 0;
    int breakNum = 0;
    float width = 0.0f;
    float initSpeed = 8.0f;         // px between two path points
    int curSpeedScale = 1;          // path points per frame
    float rotateSpeed = 9.424778f;  // 3 pi radians per second
    bool invincible = true;
    float snakeScale = 0.7f;
    int skinId = 1;
    STATUS status = STATUS::ALIVE;
    eng::Label* nameLabel = nullptr;
    eng::Sprite* invincibleSprite = nullptr;
    int growthPoints = 0;
    float speedUpTimer = 0.0f;                   // seconds speeding since the last point was paid
    std::vector<eng::RefPtr<SnakeNode>> bodies;  // head first; bodies[i]->getId() == i + 1

    std::string killedBy;
    SpatialGrid<SnakeNode>* bodyIndex = nullptr;
    float indexExtent = 0.0f;  // how far any segment's box reaches from its position
};
