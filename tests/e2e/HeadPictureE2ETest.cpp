// A desktop player sets a head picture: the headless game against the real game service on
// loopback, the photo button answered by a PNG dropped onto the window. The picture becomes the
// head shown in the menu, stored at the head size, and the service hands out the same bytes.

#include <SDL.h>
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../engine/ImageFixture.h"
#include "e2e/support/GameRun.h"
#include "e2e/support/ServiceProcess.h"
#include "engine/render/Texture2D.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

size_t collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// The service's "getHead" answer for uid (empty when it has none).
std::string headFromService(const std::string& hostPort, const std::string& uid) {
    std::string body;
    CURL* curl = curl_easy_init();
    const std::string url = "http://" + hostPort + "/VurezIvered/SnakeService";
    const std::string form = "method=getHead&uid=" + uid + ".png";
    long status = 0;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, form.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    const bool ok = curl_easy_perform(curl) == CURLE_OK;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    return ok && status == 200 ? body : std::string();
}

TEST(HeadPictureE2E, ADroppedPngBecomesTheHeadAndReachesTheService) {
    const fs::path work = fs::temp_directory_path() / ("head_e2e_" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    ServiceProcess service(work.string());
    ASSERT_GT(service.port(), 0);
    const fs::path picture = work / "my head.png";
    ASSERT_TRUE(writeTestPng(picture.string(), 600, 400, [](int x, int y) {
        return 0xff000000u | static_cast<uint32_t>(x * 255 / 600) | (static_cast<uint32_t>(y * 255 / 400) << 8);
    }));

    const fs::path writable = work / "writable";
    GameRun game((work / "run").string(), writable.string());
    game.tap(200, 650, 241);   // visitor login
    game.tap(260, 1040, 360);  // its confirmation
    game.tap(600, 120, 975);   // the menu's head frame opens the picker
    game.tap(640, 760, 340);   // its photo button
    game.scriptLine("700 drop " + picture.string());
    game.capture(990, "menu");
    ASSERT_EQ(game.run(1000, 10, service.hostPort()), 0) << game.log();
    EXPECT_EQ(game.sceneAt(990), "StartScene");
    EXPECT_GT(game.firstFrameOf("LoadingScene", 700), 700) << "the menu is rebuilt with the new head";

    // The one head file is the player's, at the head size.
    std::vector<fs::path> heads;
    for (const auto& entry : fs::directory_iterator(writable / "head")) heads.push_back(entry.path());
    ASSERT_EQ(heads.size(), 1u);
    const std::string stored = readFile(heads[0]);
    eng::SurfacePtr decoded = eng::Texture2D::decodeImage(std::vector<uint8_t>(stored.begin(), stored.end()), "head");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->w, 315);
    EXPECT_EQ(decoded->h, 315);

    const std::string uid = heads[0].stem().string();
    EXPECT_EQ(headFromService(service.hostPort(), uid), stored);
    service.stop();
    if (!::testing::Test::HasFailure()) fs::remove_all(work);
}

}  // namespace
