#include "game/screens/Modal.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/scene/NineSliceSprite.h"

void Modal::addBackdrop(eng::Node* parent) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    if (auto backdrop = eng::NineSliceSprite::createWithSpriteFrameName("s0004.png")) {
        backdrop->setContentSize(win);
        backdrop->setPosition(win.width / 2, win.height / 2);
        parent->addChild(backdrop);
    }
}

void Modal::swallowTouches(eng::Node* node) {
    auto swallow = eng::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, node);
}
