/*
 * Chooses the picture of one snake segment from skin, place in the chain and snake length, and
 * builds the sprite from it. create runs init, which looks the name up in the sprite frame cache
 * and then stores the place and the food variant. The food variant has its own table, which
 * differs from the picture table for some skins.
 */
#include "game/world/SnakeNode.h"

#include <cstdio>

#include "engine/assets/SpriteFrameCache.h"

namespace {

// Body picture variant from the third segment on.
int bodyVariant(int skin, int index, int count) {
    switch (skin) {
        case 12:
        case 13:
        case 21:
            return index % 2 == 0 ? 3 : 2;
        case 19:
            // Only the last segment differs: with count 10, index 10 gives 3 and index 9 gives 2.
            return index == count ? 3 : 2;
        case 20:
            return index % 2 == 1 ? 2 : 1;
        default:
            break;
    }
    if ((skin >= 1 && skin <= 7) || skin == 11 || skin == 25) return 1;
    return 2;  // 8-10, 14-18, 22-24, 26-29 and every skin from 30 on
}

}  // namespace

std::string SnakeNode::getPath(int skinId, int index, int count) {
    // A two-digit skin such as body12_3.png needs 13 bytes with the terminator; snprintf would cut
    // a longer name, not overrun.
    char name[20];
    const char* pad = skinId < 10 ? "0" : "";
    if (index == 1)
        std::snprintf(name, sizeof name, "head%s%d.png", pad, skinId);
    else if (index == 2)
        std::snprintf(name, sizeof name, "body%s%d_1.png", pad, skinId);
    else
        std::snprintf(name, sizeof name, "body%s%d_%d.png", pad, skinId, bodyVariant(skinId, index, count));
    return name;
}

// Works from parity, head included: skin 12 gives 2 for index 1 and 3 for index 2.
int SnakeNode::deadIdFor(int skin, int index) {
    switch (skin) {
        case 12:
        case 13:
        case 21:
            return index % 2 == 0 ? 3 : 2;
        case 20:
            return index % 2 == 1 ? 2 : 1;
        default:
            break;
    }
    if ((skin >= 8 && skin <= 10) || (skin >= 14 && skin <= 19) || (skin >= 22 && skin <= 24) ||
        (skin >= 26 && skin <= 29))
        return 2;
    return 1;  // 1-7, 11, 25 and every skin from 30 on
}

void SnakeNode::getDeadId(int skinId, int index, int /*count*/) {
    deadId = deadIdFor(skinId, index);
}

eng::RefPtr<SnakeNode> SnakeNode::create(int skinId, int index, int count) {
    eng::RefPtr<SnakeNode> node(new SnakeNode());
    if (!node->init(skinId, index, count)) return nullptr;
    return node;
}

bool SnakeNode::init(int skinId, int index, int count) {
    eng::SpriteFrame* frame =
        eng::SpriteFrameCache::getInstance().getSpriteFrameByName(getPath(skinId, index, count));
    // A missing picture makes create return null, so callers must test the result.
    if (!frame || !initWithSpriteFrame(frame)) return false;
    id = index;
    getDeadId(skinId, index, count);
    return true;
}
