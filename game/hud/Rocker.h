#pragma once
// The on-screen joystick: turns the knob's displacement from its centre into the controlled
// snake's wanted heading.

#include <string>

#include "engine/core/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class Snake;

class Rocker : public eng::Node {
public:
    // floating: hidden while untouched, it shows itself where a touch begins.
    static eng::RefPtr<Rocker> create(eng::Vec2 centre, float radius, const std::string& knobFrame,
                                      const std::string& baseFrame, bool floating);
    bool init(eng::Vec2 centre, float radius, const std::string& knobFrame, const std::string& baseFrame,
              bool floating);
    using eng::Node::init;

    // Clearing it (the snake left the world) also recentres the knob: a finger still held at
    // the moment of death must not leave it pushed over the result panel.
    void setControlObj(Snake* snake);
    Snake* getControlObj() const { return controlled; }
    void setControlObjAngle(eng::Vec2 displacement);

    // Touch handlers (public so that tests can drive them like the dispatcher does).
    bool onTouchBegan(eng::Touch* touch);
    void onTouchMoved(eng::Touch* touch);
    void onTouchEnded(eng::Touch* touch);

    eng::Vec2 getCentre() const { return centre; }
    eng::Sprite* getKnob() const { return knob; }

private:
    eng::Vec2 centre;
    float radius = 0.0f;
    bool floating = false;
    eng::Sprite* knob = nullptr;
    Snake* controlled = nullptr;  // not owned
};
