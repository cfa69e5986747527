#pragma once
// Clips drawing to a design-space rectangle (inside any clip already in force) while it lives;
// scroll views and edit boxes wrap their children's drawing in one.

#include "engine/base/Types.h"
#include "engine/render/Renderer.h"

namespace eng {

class ClipScope {
public:
    ClipScope(Renderer& renderer, const Rect& design);
    ~ClipScope();
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

    // Nothing of the rectangle is on screen: drawing can be skipped.
    bool isEmpty() const { return empty_; }

private:
    Renderer& renderer_;
    Renderer::Clip previous_;
    bool empty_ = false;
};

}  // namespace eng
