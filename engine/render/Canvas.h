#pragma once
// A picture made on the CPU: transparent RGBA pixels that nodes are drawn onto with a software
// renderer (clipping composites) or that lines of text are laid on (labels), before it becomes
// a texture.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/SdlHandles.h"

namespace eng {

class Renderer;
class Texture2D;

class Canvas {
public:
    // Transparent, width x height pixels; isValid() is false when it cannot be made.
    Canvas(int width, int height);
    // The white glyphs of one line in `font`, drawn `outline` pixels wider when above 0 (the
    // outline pass); not valid when the font draws nothing.
    static Canvas ofText(TTF_Font* font, const std::string& line, int outline = 0);
    // The picture in PNG or JPEG `bytes` of `type` (the name ImageHeader gives), which declare
    // width x height pixels; not valid, with the reason in `why`, when they do not decode to that
    // size or cannot be turned into RGBA. The caller bounds the declared size first.
    static Canvas decode(const std::vector<uint8_t>& bytes, const char* type, int width, int height,
                         std::string& why);

    bool isValid() const { return surface_ != nullptr; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    // Bytes from one row to the next.
    int getPitch() const;
    // Row y, top row first: bytes R, G, B, A for each pixel, left to right.
    uint8_t* getRow(int y);
    const uint8_t* getRow(int y) const;

    // Draws through a software renderer whose design area is the canvas itself (one unit a
    // pixel, origin bottom left); false when no renderer can be made for it.
    bool draw(const std::function<void(Renderer&)>& paint);
    // Lays `glyphs` (white, straight alpha) over the canvas with their top left at (x, y) in
    // `color`, keeping the canvas in straight alpha (a plain blit would darken the edges of text
    // laid on a transparent canvas).
    void blendGlyphs(const Canvas& glyphs, int x, int y, const Color4B& color);
    // The square of `side` pixels at (x, y) (top left) of this canvas, scaled over all of `into`:
    // shrunk, each pixel is the mean of those it covers (a box filter: a photo keeps its detail
    // instead of sparkling); enlarged, stretched linearly. False, with the reason, when the
    // stretch fails.
    bool scaleSquareInto(int x, int y, int side, Canvas& into, std::string& why) const;
    // The pixels as a texture; the canvas is empty afterwards.
    RefPtr<Texture2D> toTexture();

private:
    explicit Canvas(SurfacePtr surface);

    SurfacePtr surface_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace eng
