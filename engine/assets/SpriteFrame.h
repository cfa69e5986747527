#pragma once
// One picture of a sheet: its texture and the pixel rectangle in it, plus how it sits in the
// untrimmed picture (offset of its centre, original size).

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Texture2D.h"

namespace eng {

class SpriteFrame : public Ref {
public:
    // `rect` is in texture pixels with the origin at the picture's top left.
    static RefPtr<SpriteFrame> create(RefPtr<Texture2D> texture, const Rect& rect,
                                      const std::string& name = "", Vec2 offset = Vec2::ZERO,
                                      Size originalSize = Size::ZERO);
    // The whole texture as one frame.
    static RefPtr<SpriteFrame> createWithTexture(RefPtr<Texture2D> texture, const std::string& name = "");

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }
    const std::string& getName() const { return name_; }

private:
    SpriteFrame() = default;

    RefPtr<Texture2D> texture_;
    Rect rect_;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

}  // namespace eng
