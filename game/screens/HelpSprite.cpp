/*
 * Builds a node for one help page; a number outside 1 to 3 or a missing picture still gives a
 * valid but empty node, and only a failed base init gives null.
 */
#include "game/screens/HelpSprite.h"

#include <string>

#include "engine/scene/Sprite.h"

eng::RefPtr<HelpSprite> HelpSprite::create(int page) {
    eng::RefPtr<HelpSprite> node(new HelpSprite());
    if (!node->initWithPage(page)) return nullptr;
    return node;
}

bool HelpSprite::initWithPage(int number) {
    if (!eng::Node::init()) return false;
    page = number;
    if (page < 1 || page > 3) return true;
    if (auto picture = eng::Sprite::createWithSpriteFrameName("page0" + std::to_string(page) + ".png")) {
        picture->setPosition(860, 250);
        addChild(picture);
    }
    return true;
}
