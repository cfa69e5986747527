#pragma once
// The backend of `snake --headless`: fixed 1/60 s steps, input from a script, an offscreen
// 1920 x 1080 software renderer that rasterises only the frames to capture, PNG captures and
// JSON dumps at given frames. SDL runs on its dummy drivers: no display, no sound card.

#include <memory>
#include <chrono>
#include <set>

#include "engine/platform/InputScript.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/render/Renderer.h"

namespace eng {

class HeadlessBackend : public PlatformBackend {
public:
    static constexpr double kStepSeconds = 1.0 / 60.0;
    static constexpr int kWidth = 1920;
    static constexpr int kHeight = 1080;

    HeadlessBackend(const LaunchOptions& options, Application& app);
    ~HeadlessBackend() override;

    bool createView(const std::string& title, Application& app) override;
    bool hasView() const override { return renderer_ != nullptr; }
    float nextFrameDelta(double) override { return static_cast<float>(kStepSeconds); }
    bool shouldQuit() const override;
    void showMessageBox(const std::string& message, const std::string& title) override;
    void beforeFrame(long frame) override { frame_ = frame; }
    void afterFrame(Director& director, long frame) override;

    void pollInput(Director& director) override;
    bool shouldRender(Director& director) override;
    void render(Director& director, Scene* scene) override;

private:
    void capture(const std::string& path);

    LaunchOptions options_;
    Application& app_;
    InputScript script_;
    std::set<long> captureFrames_;
    SurfacePtr surface_;
    RendererPtr sdlRenderer_;
    std::unique_ptr<Renderer> renderer_;
    long frame_ = 0;
    Vec2 pointer_{kWidth / 2.0f, kHeight / 2.0f};  // where the mouse last was (touch 0)
    long renderedFrame_ = -1;
    long framesDone_ = 0;
    // --fps: frame f ends no earlier than paceStart_ + (f + 1) / fps of wall time.
    std::chrono::steady_clock::time_point paceStart_;
};

}  // namespace eng
