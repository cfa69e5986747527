#include "game/world/Food.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "game/common/Global.h"

namespace {
constexpr float kBeanRadius = 16.5f;  // px
constexpr float kBeanScale = 0.7f;
constexpr int kBeanPoints = 1;
constexpr int kDeadBodyPoints = 3;
}  // namespace

eng::RefPtr<Food> Food::createWithBean(FoodType type, int area, int tileX, int tileY) {
    eng::RefPtr<Food> food(new Food());
    if (!food->initWithBean(type, area, tileX, tileY)) return nullptr;
    return food;
}

eng::RefPtr<Food> Food::createWithDeadBody(FoodType type, const std::string& frameName, float scale) {
    eng::RefPtr<Food> food(new Food());
    if (!food->initWithDeadBody(type, frameName, scale)) return nullptr;
    return food;
}

bool Food::initWithBean(FoodType foodType, int beanArea, int x, int y) {
    if (!Node::init()) return false;
    type = foodType;
    area = beanArea;
    tileX = x;
    tileY = y;
    char frame[20];
    std::snprintf(frame, sizeof frame, "halo0%d.png", Global::randInt(1, 8));
    auto picture = eng::Sprite::createWithSpriteFrameName(frame);
    if (!picture) return false;
    picture->setPosition(0.0f, 0.0f);
    picture->setScale(kBeanScale);
    addChild(picture);
    sprite = picture.get();
    radius = kBeanRadius;
    eatNum = kBeanPoints;
    return true;
}

bool Food::initWithDeadBody(FoodType foodType, const std::string& frameName, float scale) {
    if (!Node::init()) return false;
    type = foodType;
    auto picture = eng::Sprite::createWithSpriteFrameName(frameName);
    if (!picture) return false;
    picture->setPosition(0.0f, 0.0f);
    picture->setScale(scale);
    addChild(picture);
    sprite = picture.get();
    radius = picture->getBoundingBox().size.width / 2.0f;
    eatNum = kDeadBodyPoints;
    return true;
}
