/*
 * Rebuilds the dots on each update and works out where the row sits beside a text. centreAfterText
 * only moves the starting point, so dots already shown stay put until the next show.
 */
#include "game/common/DotRow.h"

#include "engine/assets/SpriteFrameCache.h"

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

float DotRow::centreAfterText(float textWidth, float centreX, int maxCount) {
    const eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance().getSpriteFrameByName("point01.png");
    const float dotWidth = frame ? frame->getOriginalSize().width : 0.0f;
    // With the text ending at 0: the group runs from -textWidth to the last dot's right edge.
    const float right = step + step * (maxCount - 1) + dotWidth / 2;
    // Text 200 wide, step 30, three dots of width 20, centreX 960: right is 100 and textEnd 1010,
    // so the group spans 810 to 1110.
    const float textEnd = centreX - (right - textWidth) / 2;
    first.x = textEnd + step;
    return textEnd - textWidth / 2;
}

void DotRow::clear() {
    while (!dots.empty()) {
        dots.back()->removeFromParent();
        dots.pop_back();
    }
}
