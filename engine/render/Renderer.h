#pragma once
// Draws textured, coloured triangles through SDL_RenderGeometry: the same calls on the GPU
// renderer of the window and on the software renderer of headless runs. Callers work in
// design space (origin bottom left, y up); the renderer maps it onto the output, stretched.

#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/base/Transform.h"
#include "engine/base/Types.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/Texture2D.h"

struct SDL_FPoint;
struct SDL_Rect;
struct SDL_Vertex;

namespace eng {

class Renderer {
public:
    struct Vertex {
        Vec2 position;  // design space
        Color4B color;
        Vec2 texCoord;  // 0..1, origin top left of the picture
    };

    // Draws with `renderer` (not owned) onto an output of outputWidth x outputHeight pixels,
    // showing `designSize` stretched over all of it.
    Renderer(SDL_Renderer* renderer, int outputWidth, int outputHeight, Size designSize = Size(1920, 1080));
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer of the running backend, for code that makes textures outside a draw.
    static Renderer* getCurrent();
    void makeCurrent();

    void setOutputSize(int width, int height);
    // The design area shown over the whole output (the Director's, 1920 x 1080).
    void setDesignSize(const Size& designSize);
    int getOutputWidth() const { return outputWidth_; }
    int getOutputHeight() const { return outputHeight_; }
    Size getDesignSize() const { return designSize_; }

    void clear(Color4B color);
    using Sampling = Texture2D::Sampling;
    // The rectangle `local` of a node with transform `world`, filled with the pixel rectangle
    // `source` (top-left origin) of `texture`, tinted by `color`. EXACT sampling applies only
    // while the quad lands texel for pixel (see landsTexelForPixel); otherwise it is smooth.
    void drawQuad(Texture2D* texture, const Rect& source, const Transform& world, const Rect& local,
                  Color4B color, BlendFunc blend, bool flipX = false, bool flipY = false,
                  Sampling sampling = Sampling::SMOOTH);
    void drawSolidQuad(const Transform& world, const Rect& local, Color4B color, BlendFunc blend);
    // Vertices in design space; `texture` may be null for untextured triangles. The software
    // renderer samples every picture one way, whatever `sampling` asks.
    void drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendFunc blend, Sampling sampling = Sampling::SMOOTH);
    // True when the rectangle `local` of a node with transform `world`, showing `source`
    // pixels of a picture, covers as many output pixels as it shows texels, upright: sampling
    // it texel for pixel looks as smooth sampling does.
    bool landsTexelForPixel(const Transform& world, const Rect& local, const Rect& source) const;
    void present();
    // Sends the picture to the renderer now (once), so that its first draw does not.
    void upload(Texture2D* texture) { textureFor(texture); }

    SDL_Renderer* getSDLRenderer() const { return renderer_; }
    // The clip in force, in output pixels (enabled false: none).
    struct Clip {
        bool enabled = false;
        int x = 0, y = 0, width = 0, height = 0;
    };
    // Narrows the clip to the design rectangle, inside the clip already in force, and keeps the
    // clip it replaces in `previous` for restoreClip. False when nothing of the rectangle shows:
    // the clip is left as it was and drawing can be skipped.
    bool narrowClip(const Rect& design, Clip& previous);
    void restoreClip(const Clip& previous);
    // Largest texture side this renderer takes; 0 when it names no limit (the software one).
    int getMaxTextureSize() const { return maxTextureSize_; }
    // False when nothing of the rectangle `local` of a node with transform `world` can show.
    bool isOnScreen(const Transform& world, const Rect& local) const;
    // Draw calls since the last clear (for benchmarks and tests).
    int getDrawCallCount() const { return drawCalls_; }
    // What the frame so far asked of the output (since the last clear), for benchmarks: draw
    // calls that changed texture or blending, and the output pixels the draws cover, blended and
    // not (each overlap counted again; a draw reaching over the output's edge counts whole).
    struct Stats {
        int stateChanges = 0;
        double blendedPixels = 0;
        double copiedPixels = 0;
    };
    const Stats& getStats() const { return stats_; }

private:
    SDL_Texture* textureFor(Texture2D* texture, Sampling sampling = Sampling::SMOOTH);
    SDL_FPoint toOutput(const Vec2& design) const;
    // Software renderer: a large turned quad as a grid of small ones; false when it is small.
    bool drawInPieces(Texture2D* texture, const Rect& source, const Transform& world, const Rect& local,
                      Color4B color, BlendFunc blend, bool flipX, bool flipY);
    // Software renderer: an unrotated textured quad as one scaled copy.
    SDL_Texture* borrowedPiece(Texture2D* texture, const SDL_Rect& piece);
    void copyUpright(Texture2D* texture, const Rect& source, const Transform& world, const Rect& local,
                     Color4B color, BlendFunc blend, bool flipX, bool flipY);
    // Counts one draw call of `pixels` output pixels.
    void countDraw(SDL_Texture* texture, BlendFunc blend, double pixels);
    // True when all four corners lie off one side of the output (nothing of the quad shows).
    bool isOffscreen(const Vertex (&quad)[4]) const;

    SDL_Renderer* renderer_;
    int outputWidth_;
    int outputHeight_;
    Size designSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    int drawCalls_ = 0;
    Stats stats_;
    SDL_Texture* lastTexture_ = nullptr;
    BlendFunc lastBlend_;
    bool software_ = false;
    int maxTextureSize_ = 0;
    std::vector<SDL_Vertex> scratch_;
    // Textures that already live on another renderer get a copy here, freed with this renderer.
    // Keyed by the texture's serial, not its address: a later texture may take a freed one's.
    std::unordered_map<uint64_t, TexturePtr> borrowed_;
    // The same for one rectangle of such a texture (a sheet's frame), keyed by serial and rectangle.
    std::map<std::tuple<uint64_t, int, int, int, int>, TexturePtr> borrowedPieces_;
};

}  // namespace eng
