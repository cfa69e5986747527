/*
 * Draws one solid rectangle of the layer's content size, in its displayed colour and opacity. The
 * create overloads all end in initWithColor.
 */
#include "engine/scene/LayerColor.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace eng {

RefPtr<LayerColor> LayerColor::create() {
    return create(Color4B(0, 0, 0, 0));
}

RefPtr<LayerColor> LayerColor::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

RefPtr<LayerColor> LayerColor::create(const Color4B& color, float width, float height) {
    RefPtr<LayerColor> layer(new LayerColor());
    if (!layer->initWithColor(color, width, height)) return nullptr;
    return layer;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(Color3B(color));
    // The alpha is kept as the node's opacity, so draw() gets it back already scaled by a
    // cascading parent.
    setOpacity(color.a);
    // Replaces the window size set by Layer::init(), so it has to come after that call.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const Transform& world) {
    const Size& size = getContentSize();
    renderer.drawSolidQuad(world, Rect(0, 0, size.width, size.height),
                           Color4B(getDisplayedColor(), getDisplayedOpacity()), blend_);
}

}  // namespace eng
