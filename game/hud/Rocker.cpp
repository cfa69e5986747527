/*
 * Steers one snake from a finger held on the screen. A touch that begins outside the right-hand
 * strip is claimed, each move then keeps the knob within the radius and hands its offset to the
 * snake as a unit vector, and lifting the finger recentres the knob without touching the heading,
 * so the snake keeps its last wanted direction. The distance of the drag has no effect on the
 * snake. The snake is borrowed, so its owner must have setControlObj(nullptr) called before
 * destroying it.
 */
#include "game/hud/Rocker.h"

#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "game/world/Snake.h"
#include "game/world/WorldMath.h"

namespace {
constexpr float kButtonStrip = 400.0f;  // px on the right left to the speed-up button
}

eng::RefPtr<Rocker> Rocker::create(eng::Vec2 centre, float radius, const std::string& knobFrame,
                                   const std::string& baseFrame, bool floating) {
    eng::RefPtr<Rocker> rocker(new Rocker());
    if (!rocker->init(centre, radius, knobFrame, baseFrame, floating)) return nullptr;
    return rocker;
}

bool Rocker::init(eng::Vec2 c, float r, const std::string& knobFrame, const std::string& baseFrame,
                  bool isFloating) {
    if (!Node::init()) return false;
    centre = c;
    radius = r;
    floating = isFloating;
    auto base = eng::Sprite::createWithSpriteFrameName(baseFrame);
    auto thumb = eng::Sprite::createWithSpriteFrameName(knobFrame);
    // The touch handlers use knob without testing it, so a rocker lacking either picture must fail
    // here.
    if (!base || !thumb) return false;
    base->setPosition(0.0f, 0.0f);
    thumb->setPosition(0.0f, 0.0f);
    addChild(base);
    addChild(thumb);
    knob = thumb.get();
    setPosition(centre);
    if (floating) setVisible(false);

    auto listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event*) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](eng::Touch* t, eng::Event*) { onTouchMoved(t); };
    listener->onTouchEnded = [this](eng::Touch* t, eng::Event*) { onTouchEnded(t); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               this);
    return true;
}

void Rocker::setControlObj(Snake* snake) {
    controlled = snake;
    if (!snake && knob) knob->setPosition(0.0f, 0.0f);
}

void Rocker::setControlObjAngle(eng::Vec2 displacement) {
    if (!controlled || controlled->getStatus() == Snake::STATUS::DEAD) return;
    controlled->setNextDir(world::unit(displacement));
}

bool Rocker::onTouchBegan(eng::Touch* touch) {
    eng::Size win = eng::Director::getInstance()->getVisibleSize();
    eng::Vec2 p = touch->getLocation();
    // Edges included; the right-hand strip belongs to the speed-up button.
    if (p.x < 0.0f || p.y < 0.0f || p.x > win.width - kButtonStrip || p.y > win.height) return false;
    if (floating) {
        // centre is both the node's position and the point that touch locations are compared with,
        // so the parent has to sit unscaled at the screen's origin.
        centre = p;
        setPosition(centre);
        setVisible(true);
    }
    return true;
}

void Rocker::onTouchMoved(eng::Touch* touch) {
    eng::Vec2 p = touch->getLocation();
    // A finger beyond the rim is pulled back to it. With centre (210, 210) and radius 125, a touch
    // at (460, 210) becomes (335, 210); in node space that is (125, 0), a heading due right.
    if (world::distance(centre, p) > radius) p = centre + world::unit(p - centre) * radius;
    eng::Vec2 local = convertToNodeSpace(p);
    knob->setPosition(local);
    setControlObjAngle(local);
}

void Rocker::onTouchEnded(eng::Touch* /*touch*/) {
    knob->setPosition(0.0f, 0.0f);
    if (floating) setVisible(false);
}
