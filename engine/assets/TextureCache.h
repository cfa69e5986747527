#pragma once
// Pictures by file name, decoded once and shared. Synchronous loads decode at once;
// asynchronous loads decode on a worker thread and finish on the main thread through the
// main-thread queue. In deterministic mode (headless runs) the decode happens at the request
// and the completion runs at the next queue drain, so it always lands on the same frame.

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace eng {

class TextureCache {
public:
    static TextureCache& getInstance();
    ~TextureCache();

    // The picture for `path` (looked up through FileUtils); null and one log line when it is
    // missing or not a picture.
    Texture2D* addImage(const std::string& path);
    // `callback` runs on the main thread with the picture, or null when it could not be loaded.
    void addImageAsync(const std::string& path, std::function<void(Texture2D*)> callback);
    Texture2D* getTextureForKey(const std::string& path) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& path);
    void removeAllTextures();
    // Drops the pictures nothing else holds.
    void removeUnusedTextures();

    // Sends every picture to the current renderer (a scene's start, while its screen is
    // still the loading one); pictures finished asynchronously are sent as they arrive.
    void uploadAll();

    void setDeterministic(bool deterministic) { deterministic_ = deterministic; }
    bool isDeterministic() const { return deterministic_; }

private:
    TextureCache() = default;
    struct Job {
        std::string key;
        std::string fullPath;
    };
    void workerLoop();
    void finish(const std::string& key, SurfacePtr surface);
    std::string keyFor(const std::string& path) const;

    std::map<std::string, RefPtr<Texture2D>> textures_;
    std::map<std::string, std::vector<std::function<void(Texture2D*)>>> waiting_;
    bool deterministic_ = false;

    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Job> jobs_;
    bool stopping_ = false;
};

}  // namespace eng
