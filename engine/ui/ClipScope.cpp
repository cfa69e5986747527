#include "engine/ui/ClipScope.h"

#include <algorithm>
#include <cmath>

namespace eng {

ClipScope::ClipScope(Renderer& renderer, const Rect& design) : sdl_(renderer.getSDLRenderer()) {
    if (!sdl_) return;
    // The renderer stretches design space over the output itself, so SDL clips in output pixels.
    Size size = renderer.getDesignSize();
    float sx = renderer.getOutputWidth() / size.width;
    float sy = renderer.getOutputHeight() / size.height;
    int x0 = static_cast<int>(std::floor(design.getMinX() * sx));
    int x1 = static_cast<int>(std::ceil(design.getMaxX() * sx));
    int y0 = static_cast<int>(std::floor((size.height - design.getMaxY()) * sy));
    int y1 = static_cast<int>(std::ceil((size.height - design.getMinY()) * sy));
    SDL_Rect clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    hadClip_ = SDL_RenderIsClipEnabled(sdl_) == SDL_TRUE;
    if (hadClip_) {
        SDL_RenderGetClipRect(sdl_, &previous_);
        if (!SDL_IntersectRect(&previous_, &clip, &clip)) clip.w = clip.h = 0;
    }
    empty_ = clip.w <= 0 || clip.h <= 0;
    if (!empty_) SDL_RenderSetClipRect(sdl_, &clip);
}

ClipScope::~ClipScope() {
    if (sdl_ && !empty_) SDL_RenderSetClipRect(sdl_, hadClip_ ? &previous_ : nullptr);
}

}  // namespace eng
