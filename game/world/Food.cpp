/*
 * Holds one edible item as a node with a single picture as its child. The node's position is where
 * the item counts as lying, while the picture alone swells, or flies in from a segment. A bean
 * joins the shared pulse after creation and leaves it on cleanup or destruction, whichever comes
 * first; leaving twice does no harm because the reference is cleared.
 */
#include "game/world/Food.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "game/common/Global.h"
#include "game/world/BeanPulse.h"

namespace {
constexpr float kBeanRadius = 16.5f;  // px
constexpr int kBeanPoints = 1;
constexpr int kDeadBodyPoints = 3;
constexpr float kScatterSeconds = 0.35f;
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
    // join expects a picture at this scale, so the pulse starts without a jump.
    picture->setScale(BeanPulse::kBeanScale);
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
    // Read after setScale, because the bounding box includes the scale: a picture 40 px wide at
    // scale 0.5 gives a radius of 10.
    radius = picture->getBoundingBox().size.width / 2.0f;
    eatNum = kDeadBodyPoints;
    return true;
}

Food::~Food() {
    // The pulse keeps plain pointers to pictures. This runs before the node's children are
    // released, so no pointer outlives its picture.
    leavePulse();
}

void Food::joinPulse(const eng::RefPtr<BeanPulse>& beanPulse) {
    if (!beanPulse || !sprite || pulse) return;
    pulse = beanPulse;
    pulse->join(sprite, tileX, tileY);
}

void Food::leavePulse() {
    if (!pulse) return;
    pulse->leave(sprite);
    pulse = nullptr;
}

void Food::cleanup() {
    leavePulse();  // as the picture's own actions stop
    Node::cleanup();
}

void Food::pullInto(eng::Vec2 target) {
    // The fade runs on the node, and without cascading the picture below it would stay opaque.
    setCascadeOpacityEnabled(true);
    runAction(eng::Sequence::create(
        eng::Spawn::create(eng::EaseIn::create(eng::MoveTo::create(kPullSeconds, target), 2.0f),
                           eng::FadeOut::create(kPullSeconds), eng::ScaleTo::create(kPullSeconds, 0.4f)),
        eng::RemoveSelf::create()));
}

void Food::scatterFrom(eng::Vec2 from) {
    if (!sprite) return;
    // The start is relative to the node, so the node must already be in place: a piece at (500,
    // 300) thrown from (520, 300) starts its picture at (20, 0) and slides it to (0, 0).
    sprite->setPosition(from - getPosition());
    sprite->runAction(
        eng::EaseOut::create(eng::MoveTo::create(kScatterSeconds, eng::Vec2(0.0f, 0.0f)), 2.0f));
}
