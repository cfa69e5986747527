/*
 * Binds a key listener to the screen's node that runs close on the back key and stops the event
 * there; other keys pass on, and an empty close is skipped.
 */
#include "game/screens/BackKey.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerKeyboard.h"

void BackKey::closeWith(eng::Node* screen, std::function<void()> close) {
    auto keys = eng::EventListenerKeyboard::create();
    keys->onKeyPressed = [close](eng::KeyCode key, eng::Event* event) {
        if (key != eng::KeyCode::KEY_BACK) return;
        event->stopPropagation();
        if (close) close();
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, screen);
}
