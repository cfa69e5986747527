#include "game/world/Food.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "game/common/Global.h"

namespace {
constexpr float kBeanRadius = 16.5f;  // px
constexpr float kBeanScale = 0.7f;
constexpr int kBeanPoints = 1;
constexpr int kDeadBodyPoints = 3;
constexpr float kPulseSeconds = 0.7f;  // one swell or one shrink
constexpr float kPulseGrowth = 0.08f;  // of the bean's scale
constexpr float kScatterSeconds = 0.35f;

// Beans swell and shrink gently, each at its own phase (from its tile, so runs repeat).
void startPulse(eng::Sprite* picture, int tileX, int tileY) {
    auto swell =
        eng::EaseSineInOut::create(eng::ScaleTo::create(kPulseSeconds, kBeanScale * (1 + kPulseGrowth)));
    auto shrink =
        eng::EaseSineInOut::create(eng::ScaleTo::create(kPulseSeconds, kBeanScale * (1 - kPulseGrowth)));
    auto pulse = eng::RepeatForever::create(eng::Sequence::create(swell, shrink));
    const float phase = static_cast<float>((tileX * 7 + tileY * 13) % 10) / 10.0f * 2.0f * kPulseSeconds;
    picture->runAction(
        eng::Sequence::create(eng::DelayTime::create(phase),
                              eng::CallFunc::create([picture, pulse] { picture->runAction(pulse); })));
}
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
    startPulse(sprite, tileX, tileY);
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

void Food::pullInto(eng::Vec2 target) {
    setCascadeOpacityEnabled(true);
    runAction(eng::Sequence::create(
        eng::Spawn::create(eng::EaseIn::create(eng::MoveTo::create(kPullSeconds, target), 2.0f),
                           eng::FadeOut::create(kPullSeconds), eng::ScaleTo::create(kPullSeconds, 0.4f)),
        eng::RemoveSelf::create()));
}

void Food::scatterFrom(eng::Vec2 from) {
    if (!sprite) return;
    sprite->setPosition(from - getPosition());
    sprite->runAction(
        eng::EaseOut::create(eng::MoveTo::create(kScatterSeconds, eng::Vec2(0.0f, 0.0f)), 2.0f));
}
