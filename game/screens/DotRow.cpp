/*
 * Shows a row of dots, replacing the former row on each call; clear detaches the sprites too, and
 * a dot without a picture leaves a gap.
 */
#include "game/screens/DotRow.h"

void DotRow::show(eng::Node* parent, int count) {
    clear();
    for (int i = 0; i < count; ++i) {
        auto dot = eng::Sprite::createWithSpriteFrameName("point01.png");
        if (!dot) continue;
        dot->setPosition(first.x + step * i, first.y);
        dot->setColor(color);
        parent->addChild(dot);
        dots.push_back(dot);
    }
}

void DotRow::clear() {
    while (!dots.empty()) {
        dots.back()->removeFromParent();
        dots.pop_back();
    }
}
