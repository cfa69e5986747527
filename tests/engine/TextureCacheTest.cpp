/*
 * Loads pictures through the process-wide texture cache, directly and asynchronously, and checks
 * which texture or null reaches the caller. The fixture writes one good and one broken PNG into a
 * temporary directory and makes it the search path, so the tests ask by bare name. Asynchronous
 * results come back through callbacks that run while the test drains the main thread queue. The
 * cache outlives each test, so teardown empties it and switches deterministic mode off again.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ImageFixture.h"
#include "TempDir.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

using namespace eng;

namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance().setSearchPaths({dir.path()});
        writeTestPng(dir.file("red.png"), 4, 2, [](int, int) { return 0xff0000ffu; });
        // Carries just the first four bytes of the PNG signature, so the file is found but cannot
        // be decoded.
        dir.write("broken.png", "\x89PNG but then nothing");
    }
    void TearDown() override {
        cache().removeAllTextures();
        cache().setDeterministic(false);
    }
    TextureCache& cache() { return TextureCache::getInstance(); }

    TempDir dir;
};

}  // namespace

TEST_F(TextureCacheTest, SyncLoadsShareOnePictureAndBadFilesGiveNull) {
    Texture2D* red = cache().addImage("red.png");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getPixelsWide(), 4);
    EXPECT_EQ(red->getPixelsHigh(), 2);
    EXPECT_EQ(red->getPixel(3, 1), 0xff0000ffu);  // R first in memory
    EXPECT_EQ(cache().addImage("red.png"), red);
    // The full path must find the entry that was loaded by its bare name.
    EXPECT_EQ(cache().getTextureForKey(dir.file("red.png")), red);

    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(cache().addImage("missing.png"), nullptr);
    EXPECT_EQ(cache().addImage("broken.png"), nullptr);
    setLogSink({});
    EXPECT_EQ(lines.size(), 2u);

    cache().removeTextureForKey("red.png");
    EXPECT_EQ(cache().getTextureForKey("red.png"), nullptr);
}

TEST_F(TextureCacheTest, DeterministicAsyncCompletesAtTheNextDrain) {
    cache().setDeterministic(true);
    std::vector<Texture2D*> results;
    cache().addImageAsync("red.png", [&](Texture2D* t) { results.push_back(t); });
    cache().addImageAsync("red.png", [&](Texture2D* t) { results.push_back(t); });
    setLogSink([](const std::string&) {});
    cache().addImageAsync("missing.png", [&](Texture2D* t) { results.push_back(t); });
    EXPECT_TRUE(results.empty());  // never inside the request
    // Three requests count as two drained tasks, yet the three callbacks must have run by the time
    // drain returns.
    EXPECT_EQ(MainThreadQueue::getInstance().drain(), 2u);
    setLogSink({});
    ASSERT_EQ(results.size(), 3u);
    EXPECT_NE(results[0], nullptr);
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[2], nullptr);
    EXPECT_EQ(cache().getTextureForKey("red.png"), results[0]);
}

TEST_F(TextureCacheTest, WorkerThreadAsyncFinishesOnTheMainThread) {
    std::thread::id mainThread = std::this_thread::get_id();
    Texture2D* result = nullptr;
    bool done = false;
    std::thread::id ranOn;
    // The callback writes these locals without a lock, which holds because it is expected to run
    // inside drain on this same thread.
    cache().addImageAsync("red.png", [&](Texture2D* t) {
        result = t;
        done = true;
        ranOn = std::this_thread::get_id();
    });
    // Wait for the worker (bounded so a broken worker fails instead of hanging).
    for (int i = 0; i < 2000 && !done; ++i) {
        // With 5 ms of sleep per turn, 2000 turns allow the worker at least 10 seconds.
        MainThreadQueue::getInstance().drain();
        if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(done);
    EXPECT_NE(result, nullptr);
    EXPECT_EQ(ranOn, mainThread);
}
