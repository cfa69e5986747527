/*
 * Keeps one shared texture per key, loaded either at once on the calling thread or through a
 * worker. An asynchronous request parks its callback in waiting_, the worker reads and decodes the
 * file, and the surface returns through the MainThreadQueue to finish, which makes the texture and
 * runs the callbacks. textures_ and waiting_ are used without a lock, so they belong to the main
 * thread; mutex_ guards jobs_ and stopping_, which the worker shares.
 */
#include "engine/assets/TextureCache.h"

#include <fstream>
#include <iterator>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/render/Renderer.h"

namespace eng {
namespace {

// The worker reads by the path found on the main thread: FileUtils' search paths may change
// under it meanwhile.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

TextureCache::~TextureCache() {
    {
        // Changed under the mutex so that the worker cannot miss the wake-up between testing its
        // condition and going to sleep. It finishes the job in hand, and jobs still queued are
        // dropped.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

// A name that cannot be resolved serves as its own key, so a failed request still finds its
// callbacks again.
std::string TextureCache::keyFor(const std::string& path) const {
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    return full.empty() ? path : full;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    std::string key = keyFor(path);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second.get();
    RefPtr<Texture2D> texture =
        Texture2D::createWithImageData(FileUtils::getInstance().getDataFromFile(key), path);
    if (!texture) return nullptr;
    texture->setPath(key);
    textures_[key] = texture;
    return texture.get();
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto it = textures_.find(keyFor(path));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::addImageAsync(const std::string& path, std::function<void(Texture2D*)> callback) {
    std::string key = keyFor(path);
    auto& callbacks = waiting_[key];
    callbacks.push_back(std::move(callback));
    // Three requests for one key before it finishes give one decode and three callbacks.
    if (callbacks.size() > 1) return;  // already on its way
    if (textures_.count(key) != 0) {
        // Still finish later, never inside the caller's own call.
        MainThreadQueue::getInstance().post([this, key] { finish(key, nullptr); });
        return;
    }
    if (FileUtils::getInstance().fullPathForFilename(key).empty()) {
        log("Texture: %s is missing", path.c_str());
        MainThreadQueue::getInstance().post([this, key] { finish(key, nullptr); });
        return;
    }
    if (deterministic_) {
        SurfacePtr surface = Texture2D::decodeImage(FileUtils::getInstance().getDataFromFile(key), path);
        // std::function needs a copyable callable, so the surface sits behind a shared_ptr and is
        // moved out when the task runs.
        auto shared = std::make_shared<SurfacePtr>(std::move(surface));
        MainThreadQueue::getInstance().post([this, key, shared] { finish(key, std::move(*shared)); });
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back({key, FileUtils::getInstance().fullPathForFilename(key)});
        // The worker starts with the first job that needs it and then serves all later ones.
        if (!worker_.joinable()) worker_ = std::thread(&TextureCache::workerLoop, this);
    }
    wake_.notify_one();
}

void TextureCache::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The condition covers spurious wake-ups and a notify sent before the wait began.
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = jobs_.front();
            jobs_.erase(jobs_.begin());
        }
        // Only reading and decoding here: textures are made on the main thread.
        std::vector<uint8_t> bytes = readFile(job.fullPath);
        auto shared = std::make_shared<SurfacePtr>(Texture2D::decodeImage(bytes, job.key));
        std::string key = job.key;
        MainThreadQueue::getInstance().post([this, key, shared] { finish(key, std::move(*shared)); });
    }
}

void TextureCache::finish(const std::string& key, SurfacePtr surface) {
    Texture2D* texture = nullptr;
    // Looked up again because addImage may have loaded the same key while the worker was decoding;
    // the cached texture then wins and the new surface is dropped.
    auto cached = textures_.find(key);
    if (cached != textures_.end()) {
        texture = cached->second.get();
    } else if (RefPtr<Texture2D> made = Texture2D::createWithSurface(std::move(surface))) {
        made->setPath(key);
        textures_[key] = made;
        texture = made.get();
        if (Renderer* renderer = Renderer::getCurrent()) renderer->upload(texture);
    }
    // The list is detached before any callback runs, so a callback that requests the same key
    // again starts a fresh entry instead of growing the vector being walked.
    auto node = waiting_.extract(key);
    if (node.empty()) return;
    for (auto& callback : node.mapped()) {
        if (callback) callback(texture);
    }
}

void TextureCache::uploadAll() {
    Renderer* renderer = Renderer::getCurrent();
    if (!renderer) return;
    for (auto& entry : textures_) renderer->upload(entry.second.get());
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& path) {
    textures_.erase(keyFor(path));
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own reference.
        it = it->second->getReferenceCount() == 1 ? textures_.erase(it) : std::next(it);
    }
}

}  // namespace eng
