/*
 * Takes the program from its command line to its exit status. run() calls setUp(), which parses
 * the options, starts SDL, finds the data directories, loads the settings and makes one of the two
 * backends; then come the launch hook, the view, the frame loop, the terminate hook and
 * shutDown(). A setting is looked up in the environment first and in the loaded file second. The
 * application owns the backend while the Director holds a plain pointer to it, so tearing down has
 * to follow a fixed order.
 */
#include "engine/platform/Application.h"

#include <SDL.h>
#include <rapidjson/document.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/assets/FileUtils.h"
#include "engine/assets/KeyValueStore.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/WindowBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/TextInput.h"
#include "wire/JsonParse.h"

extern char** environ;

namespace eng {
namespace {

Application* gInstance = nullptr;

// Headless runs without --clock start here, so that dates in captures repeat too.
constexpr double kDefaultHeadlessEpoch = 1767225600.0;  // 2026-01-01 00:00:00 UTC

const char* kUsage =
    "usage: snake [--headless] [--frames N] [--clock EPOCH] [--fps N] [--script FILE]\n"
    "             [--capture FRAME:FILE.png]... [--dump FRAME:FILE.json]...\n"
    "             [--writable DIR] [--assets DIR] [--settings FILE] [--name value]...\n";

// "servicePort" -> "SNAKE_SERVICE_PORT"
std::string environmentName(const std::string& key) {
    // An underscore goes before each capital except a leading one, and anything that is not a
    // letter or digit becomes an underscore: "Port" gives SNAKE_PORT, "net.host" gives
    // SNAKE_NET_HOST, and "httpURL" gives SNAKE_HTTP_U_R_L. The cast to unsigned char is needed
    // because isupper and its kin are undefined for negative values.
    std::string name = "SNAKE_";
    for (size_t i = 0; i < key.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(key[i]);
        if (std::isupper(c) && i > 0) name += '_';
        name += static_cast<char>(std::isalnum(c) ? std::toupper(c) : '_');
    }
    return name;
}

// Each way out returns a path ending in a separator, so the caller can append "assets" directly.
// Without SDL's answer, "/opt/snake/snake" gives "/opt/snake/", while a bare "snake" or a null
// argv0 gives "./".
std::string executableDirectory(const char* argv0) {
    if (char* base = SDL_GetBasePath()) {
        std::string dir(base);
        SDL_free(base);
        return dir;
    }
    std::string path = argv0 ? argv0 : "";
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

}  // namespace

Application::Application() {
    gInstance = this;
}

// After a normal run() the shutDown() here finds nothing left to do. The global pointer is cleared
// only if it still names this object, since a later-built application would have replaced it.
Application::~Application() {
    shutDown();
    if (gInstance == this) gInstance = nullptr;
}

Application* Application::getInstance() {
    return gInstance;
}

bool Application::hasView() const {
    return backend_ && backend_->hasView();
}

// Does nothing before setUp() has made the backend or once a view exists. The backend's result is
// not passed on, so callers find out through hasView(), as run() does.
void Application::createView(const std::string& title) {
    if (backend_ && !backend_->hasView()) backend_->createView(title, *this);
}

// An absent option and one given an empty value both come back as ""; hasOption() tells them
// apart.
std::string Application::getOption(const std::string& name) const {
    auto it = options_.gameOptions.find(name);
    return it == options_.gameOptions.end() ? "" : it->second;
}

bool Application::hasOption(const std::string& name) const {
    return options_.gameOptions.count(name) != 0;
}

// The result points either into settings_ or at the caller's own fromEnvironment, so that Value
// must outlive the use of the pointer. Null means the key is in neither place. A variable set to
// an empty text still counts as present and hides the file's value.
const Value* Application::findSetting(const std::string& key, Value* fromEnvironment) const {
    if (const char* env = std::getenv(environmentName(key).c_str())) {
        *fromEnvironment = Value(std::string(env));
        return fromEnvironment;
    }
    auto it = settings_.find(key);
    return it == settings_.end() ? nullptr : &it->second;
}

bool Application::hasSetting(const std::string& key) const {
    Value env;
    return findSetting(key, &env) != nullptr;
}

std::string Application::getSettingString(const std::string& key, const std::string& defaultValue) const {
    Value env;
    const Value* v = findSetting(key, &env);
    return v ? v->asString() : defaultValue;
}

// The default is used only when the key is absent; a value of another type goes through asInt()
// instead. That always applies to environment values, which findSetting() stores as strings.
int Application::getSettingInt(const std::string& key, int defaultValue) const {
    Value env;
    const Value* v = findSetting(key, &env);
    return v ? v->asInt() : defaultValue;
}

void Application::openURL(const std::string& url) {
    // Only web addresses: the address may come from the service, and xdg-open also opens files.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        log("openURL: refused '%s' (only http and https addresses open)", url.c_str());
        return;
    }
    if (isHeadless()) {
        log("openURL: %s", url.c_str());
        return;
    }
    // No shell: the address is one argument, whatever characters it holds.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns an error number directly, so any non-zero result
    // means no child was started and there is nothing to reap.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        log("openURL: cannot start xdg-open for %s", url.c_str());
        return;
    }
    // Some xdg-open setups wait for the browser; reap it on the side so the game never blocks
    // and no zombie stays.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

void Application::messageBox(const std::string& message, const std::string& title) {
    if (backend_) {
        backend_->showMessageBox(message, title);
    } else {
        log("messageBox: [%s] %s", title.c_str(), message.c_str());
    }
}

void Application::enterBackground() {
    // The flag lets a repeated notice through only once, so the two hooks strictly alternate,
    // beginning with the background one.
    if (inBackground_) return;
    inBackground_ = true;
    // Releases for fingers and keys held now may never arrive (focus went elsewhere): a held
    // speed-up key must not stay down after the game comes back.
    if (EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher()) dispatcher->cancelAllTouches();
    applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (!inBackground_) return;
    inBackground_ = false;
    applicationWillEnterForeground();
}

// Must run before loadSettings(), which looks for settings.json under assetsPath_ unless a path
// was given. A missing assets directory is only logged and the run goes on.
void Application::setUpDataPlaces(const char* argv0) {
    FileUtils& files = FileUtils::getInstance();
    assetsPath_ = options_.assetsPath.empty() ? executableDirectory(argv0) + "assets" : options_.assetsPath;
    if (!files.isDirectoryExist(assetsPath_))
        log("assets: %s is not a directory; pictures and sounds will be missing", assetsPath_.c_str());
    files.setSearchPaths({assetsPath_});
    std::string writable = options_.writablePath;
    if (writable.empty()) {
        // SDL creates this directory if needed and returns a string that the caller has to free;
        // null means it could not.
        if (char* pref = SDL_GetPrefPath("", "snake")) {
            writable = pref;
            SDL_free(pref);
        } else {
            writable = "./snake-data/";
            log("writable: no user data directory (%s); using %s", SDL_GetError(), writable.c_str());
        }
    }
    files.setWritablePath(writable);
}

void Application::loadSettings() {
    std::string path = options_.settingsPath.empty() ? assetsPath_ + "/settings.json" : options_.settingsPath;
    std::string text = FileUtils::getInstance().getStringFromFile(path);
    rapidjson::Document doc;
    if (text.empty() || !wire::parseJson(text, doc) || !doc.IsObject()) {
        log("settings: %s is missing or not a JSON object; using defaults", path.c_str());
        return;
    }
    // Null, array and object members match no branch and are left out, so their keys count as
    // absent. If a key appears twice, the later usable value wins.
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        std::string key(it->name.GetString(), it->name.GetStringLength());
        const rapidjson::Value& v = it->value;
        // Integers are tested before general numbers because IsNumber() is true for both: 8080
        // stays an int, while 1.5, or 3000000000, which does not fit an int, is kept as a double.
        if (v.IsString())
            settings_[key] = Value(std::string(v.GetString(), v.GetStringLength()));
        else if (v.IsBool())
            settings_[key] = Value(v.GetBool());
        else if (v.IsInt())
            settings_[key] = Value(v.GetInt());
        else if (v.IsNumber())
            settings_[key] = Value(v.GetDouble());
    }
}

// Returns false when the program should end at once, with the exit status in *status: 0 after
// help, 1 if SDL fails, 2 for a bad command line. On success *status is left alone. Every false
// return comes before sdlStarted_ is set, so run() can leave without shutDown().
bool Application::setUp(int argc, const char* const* argv, int* status) {
    std::string error;
    std::optional<LaunchOptions> parsed = LaunchOptions::parse(argc, argv, &error);
    if (!parsed) {
        std::fprintf(stderr, "snake: %s\n%s", error.c_str(), kUsage);
        *status = 2;
        return false;
    }
    options_ = *parsed;
    if (options_.help) {
        std::fputs(kUsage, stdout);
        std::fputs("game options: --start battle|pk (straight into an endless or a PK battle), "
                   "--service HOST:PORT (the game service)\n", stdout);
        *status = 0;
        return false;
    }
    if (options_.headless) {
        // No display and no sound card needed, whatever the environment says.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        // Both driver variables must be in place before SDL_Init, which reads the video one while
        // starting.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        Clock::useFixedClock(options_.clock.value_or(kDefaultHeadlessEpoch));
    } else if (options_.clock) {
        Clock::useFixedClock(*options_.clock);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "snake: SDL cannot start: %s\n", SDL_GetError());
        *status = 1;
        return false;
    }
    sdlStarted_ = true;
    setUpDataPlaces(argc > 0 ? argv[0] : nullptr);
    loadSettings();

    // The on-screen keyboard / input method follows the edit box being edited.
    TextInput::getInstance().setKeyboardSwitch([](bool shown) {
        // The switch is held by a singleton and may be called after SDL_Quit, when there is no
        // video system to take text input. It captures nothing, so it does not depend on this
        // object's lifetime.
        if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
        if (shown) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    });
    TextureCache::getInstance().setDeterministic(options_.headless);
    // Replies reach the game at fixed frames, so headless runs repeat even when the service answers.
    if (options_.headless) HttpClient::getInstance()->setLockstep(true);
    Director* director = Director::getInstance();
    director->setTextureCache(&TextureCache::getInstance());
    if (options_.headless) {
        backend_ = std::make_unique<HeadlessBackend>(options_, *this);
    } else {
        backend_ = std::make_unique<WindowBackend>(*this);
    }
    director->setBackend(backend_.get());
    return true;
}

int Application::run(int argc, const char* const* argv) {
    int status = 0;
    if (!setUp(argc, argv, &status)) return status;
    // Comes before the launch hook because that hook may create the view itself, and the surface
    // attributes have to be known by then.
    initSurfaceAttributes();
    if (!applicationDidFinishLaunching()) {
        log("application: launch failed");
        shutDown();
        return 1;
    }
    // A launch hook that made its own view, perhaps with another title, keeps it; otherwise one is
    // made here. The second test catches a view that could not be created.
    if (!hasView()) createView("snake");
    if (!hasView()) {
        shutDown();
        return 1;
    }
    Director* director = Director::getInstance();
    // --frames also bounds a windowed run (handy for checking that the window comes up).
    for (long frame = 0; !backend_->shouldQuit() && !director->isEnding(); ++frame) {
        // Frames count from 0, so --frames 3 runs frames 0, 1 and 2, and --frames 0 runs none but
        // still reaches the terminate hook. A negative value means no limit.
        if (options_.frames >= 0 && frame >= options_.frames) break;
        float dt = backend_->nextFrameDelta(director->getAnimationInterval());
        backend_->beforeFrame(frame);
        director->mainLoop(dt);
        backend_->afterFrame(*director, frame);
    }
    // Called only when the loop was reached; a failed launch or a missing view skips this hook.
    applicationWillTerminate();
    shutDown();
    return 0;
}

void Application::shutDown() {
    // Makes repeated calls harmless, as both run() and the destructor come here. Either a backend
    // or a started SDL is enough to go on.
    if (!backend_ && !sdlStarted_) return;
    KeyValueStore::getInstance().flush();
    Director* director = Director::getInstance();
    // The Director shuts down while its backend still exists, then drops its pointer before
    // backend_.reset() would leave it dangling.
    director->shutdown();
    director->setBackend(nullptr);
    // Textures held by caches must go while their renderer still exists.
    TextureCache::getInstance().removeAllTextures();
    backend_.reset();
    // The HTTP worker and the mixer stop before SDL and the process go away.
    HttpClient::destroyInstance();
    AudioEngine::getInstance().end();
    // SDL goes last, since the steps above still release renderers and audio that live on it.
    if (sdlStarted_) SDL_Quit();
    sdlStarted_ = false;
}

}  // namespace eng
