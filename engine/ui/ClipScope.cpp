/*
 * Narrows the renderer's clip on construction and puts the previous one back on destruction.
 */
#include "engine/ui/ClipScope.h"

namespace eng {

ClipScope::ClipScope(Renderer& renderer, const Rect& design) : renderer_(renderer) {
    empty_ = !renderer_.narrowClip(design, previous_);
}

ClipScope::~ClipScope() {
    if (!empty_) renderer_.restoreClip(previous_);
}

}  // namespace eng
