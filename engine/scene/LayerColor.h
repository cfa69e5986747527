#pragma once
// A layer filled with one translucent colour (dim backgrounds behind dialogs).

#include "engine/render/BlendFunc.h"
#include "engine/scene/Layer.h"

namespace eng {

class LayerColor : public Layer {
public:
    // Design-area sized unless a size is given.
    static RefPtr<LayerColor> create();
    static RefPtr<LayerColor> create(const Color4B& color);
    static RefPtr<LayerColor> create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    void draw(Renderer& renderer, const Transform& world) override;

protected:
    LayerColor() = default;

private:
    BlendFunc blend_;
};

}  // namespace eng
