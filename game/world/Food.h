#pragma once
// Food on the battle map: beans scattered by the world, and the pieces a dead snake leaves.

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/world/BeanPulse.h"
#include "game/world/SpatialGrid.h"

class Food : public eng::Node {
public:
    Food() { setCullOffScreen(true); }  // off screen, skipped in one test
    ~Food() override;
    enum class FoodType { DEAD_BODY = 0, BEAN = 1 };

    static eng::RefPtr<Food> createWithBean(FoodType type, int area, int tileX, int tileY);
    static eng::RefPtr<Food> createWithDeadBody(FoodType type, const std::string& frameName, float scale);
    bool initWithBean(FoodType type, int area, int tileX, int tileY);
    bool initWithDeadBody(FoodType type, const std::string& frameName, float scale);

    virtual FoodType getType() const { return type; }
    virtual void setType(FoodType value) { type = value; }
    virtual float getRadius() const { return radius; }
    virtual void setRadius(float value) { radius = value; }
    virtual int getEatNum() const { return eatNum; }
    virtual void setEatNum(int value) { eatNum = value; }

    // A bean's picture swells and shrinks with the world's shared pulse until the bean is
    // removed (a bean no world pulses stays still).
    void joinPulse(const eng::RefPtr<BeanPulse>& beanPulse);
    void cleanup() override;

    // An eaten item leaves the world's lists at once; only its picture lingers, pulled to
    // `target` (where the eater's head will be) and fading, then it removes itself.
    void pullInto(eng::Vec2 target);
    // A dead-body piece's picture flies from `from` (its segment) to where the piece lies.
    void scatterFrom(eng::Vec2 from);
    static constexpr float kPullSeconds = 0.15f;

    int getTileX() const { return tileX; }
    int getTileY() const { return tileY; }
    int getArea() const { return area; }

    // Book-keeping of the world's food list and its index: `seq` grows with every item the world
    // appends (lookups answer in its order), `listSlot` is the item's place in the list.
    long long seq = 0;
    size_t listSlot = 0;
    GridHandle foodHandle;
    GridHandle deadBodyHandle;

private:
    FoodType type = FoodType::BEAN;
    float radius = 0.0f;
    int eatNum = 0;
    eng::Sprite* sprite = nullptr;
    int tileX = 0;
    int tileY = 0;
    int area = -1;
    eng::RefPtr<BeanPulse> pulse;
    void leavePulse();
};
