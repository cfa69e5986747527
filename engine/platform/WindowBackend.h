#pragma once
// The desktop backend: a resizable SDL window (1280 x 720 at first) showing the design area
// stretched, a GPU renderer with vsync, the mouse as touch 0, SDL finger events as further
// touches, keys as keys (Escape is the back key). Minimising the window sends the game to
// the background.

#include <map>
#include <memory>

#include "engine/platform/FramePacer.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/render/Renderer.h"

namespace eng {

class WindowBackend : public PlatformBackend {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    explicit WindowBackend(Application& app);
    ~WindowBackend() override;

    bool createView(const std::string& title, Application& app) override;
    bool hasView() const override { return window_ != nullptr; }
    float nextFrameDelta(double animationInterval) override;
    bool shouldQuit() const override { return quit_; }
    void showMessageBox(const std::string& message, const std::string& title) override;

    void pollInput(Director& director) override;
    bool shouldRender(Director&) override { return renderer_ != nullptr; }
    void render(Director& director, Scene* scene) override;

private:
    Vec2 windowToDesign(float x, float y) const;
    void updateOutputSize();
    int touchIdForFinger(long long fingerId, bool create);

    Application& app_;
    WindowPtr window_;
    RendererPtr sdlRenderer_;
    std::unique_ptr<Renderer> renderer_;
    bool quit_ = false;
    bool mouseDown_ = false;
    std::map<long long, int> fingers_;  // SDL finger id -> touch id (the mouse is 0)
    FramePacer pacer_;
};

}  // namespace eng
