/*
 * Builds a node whose content size is the director's window size, read once at init.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

namespace eng {

RefPtr<Layer> Layer::create() {
    RefPtr<Layer> layer(new Layer());
    if (!layer->init()) return nullptr;
    return layer;
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace eng
