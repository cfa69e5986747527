#pragma once
// The application base: reads the command line and the settings file, sets up the data places,
// picks the window or the headless backend, calls the launch hook and runs the frames.
// A game derives from it and overrides the life-cycle hooks.

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Value.h"
#include "engine/platform/LaunchOptions.h"

namespace eng {

class PlatformBackend;

class Application {
public:
    // Bits of the drawing surface, asked for before it is made.
    struct SurfaceAttributes {
        int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
    };

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one application object (null before it is made).
    static Application* getInstance();

    // --- life cycle, called by the engine
    // Before the drawing surface exists: set the surface attributes here.
    virtual void initSurfaceAttributes() {}
    // False ends the program with status 1.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    // The game ends (window closed, end asked, --frames run out): the last frame has run and
    // everything still exists. Work left for later frames must be done here.
    virtual void applicationWillTerminate() {}

    // Runs until the game ends, the window closes or (headless) --frames have run.
    // Returns the process exit status (2 for a malformed command line).
    int run(int argc, const char* const* argv);

    // --- the view (the window, or the headless frame)
    bool hasView() const;
    void createView(const std::string& title);
    void setSurfaceAttributes(const SurfaceAttributes& attributes) { surfaceAttributes_ = attributes; }
    const SurfaceAttributes& getSurfaceAttributes() const { return surfaceAttributes_; }

    // --- the command line
    bool isHeadless() const { return options_.headless; }
    const LaunchOptions& getLaunchOptions() const { return options_; }
    // Game options: every "--name value" that is not the engine's ("" if absent).
    std::string getOption(const std::string& name) const;
    bool hasOption(const std::string& name) const;

    // --- settings (settings.json; SNAKE_<KEY_IN_CAPITALS> in the environment overrides a key,
    // e.g. SNAKE_SERVICE_PORT for "servicePort")
    bool hasSetting(const std::string& key) const;
    std::string getSettingString(const std::string& key, const std::string& defaultValue = "") const;
    int getSettingInt(const std::string& key, int defaultValue = 0) const;
    const std::string& getAssetsPath() const { return assetsPath_; }

    // --- the platform
    // Opens an http(s) address in the browser (xdg-open); headless runs only log it.
    void openURL(const std::string& url);
    // Headless runs log the message instead of showing it.
    void messageBox(const std::string& message, const std::string& title);

    // The headless dump's "game" member: a JSON object text (null when none is set).
    void setGameStateDumper(std::function<std::string()> dumper) { gameStateDumper_ = std::move(dumper); }
    const std::function<std::string()>& getGameStateDumper() const { return gameStateDumper_; }

    // Forwarded from the backend's OS events (or headless script lines).
    void enterBackground();
    void enterForeground();

private:
    bool setUp(int argc, const char* const* argv, int* status);
    void setUpDataPlaces(const char* argv0);
    void loadSettings();
    const Value* findSetting(const std::string& key, Value* fromEnvironment) const;
    void shutDown();

    LaunchOptions options_;
    SurfaceAttributes surfaceAttributes_;
    std::string assetsPath_;
    ValueMap settings_;
    std::unique_ptr<PlatformBackend> backend_;
    std::function<std::string()> gameStateDumper_;
    bool inBackground_ = false;
    bool sdlStarted_ = false;
};

}  // namespace eng
