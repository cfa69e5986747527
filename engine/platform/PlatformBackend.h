#pragma once
// The Director's Backend plus what the Application needs of a platform: a view to create, the
// frame pacing of its main loop and a message box.

#include <string>

#include "engine/scene/Backend.h"

namespace eng {

class Application;

class PlatformBackend : public Backend {
public:
    // False when the view cannot be made (logged); the program then ends.
    virtual bool createView(const std::string& title, Application& app) = 0;
    virtual bool hasView() const = 0;
    // Seconds the next frame advances the game by (waits for the frame's time in a window).
    virtual float nextFrameDelta(double animationInterval) = 0;
    // The window was closed / the frame budget is spent.
    virtual bool shouldQuit() const = 0;
    virtual void showMessageBox(const std::string& message, const std::string& title) = 0;
    // Around each frame of the application's loop; `frame` counts from 0 also while the
    // Director's animation is stopped.
    virtual void beforeFrame(long frame) { (void)frame; }
    virtual void afterFrame(Director& director, long frame) {
        (void)director;
        (void)frame;
    }
};

}  // namespace eng
