// The desktop's answer to the photo button: a picture dropped onto the window (or chosen in the
// desktop's file chooser) becomes the head picture the way the phone's answer does; a refused or
// an unasked-for file changes nothing.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../engine/ImageFixture.h"
#include "engine/platform/PlatformCallHost.h"
#include "engine/scene/EventDispatcher.h"
#include "game/bridge/DesktopPhotoPicker.h"
#include "game/profile/ImagePicker.h"
#include "game/screens/LoadingScene.h"
#include "game/screens/StartScene.h"
#include "game/support/ScreenFixture.h"

namespace {

namespace fs = std::filesystem;

class DesktopPhotoPickerTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        eng::PlatformCallHost::getInstance().clear();
        DesktopPhotoPicker::getInstance().install(false);
        loginVisitor();
        MySqlite::getInstance()->setHeadService(
            {nullptr, nullptr, [this](const std::string& file, const char*, size_t) { uploads.push_back(file); }});
        show(StartScene::create());
    }
    void TearDown() override {
        DesktopPhotoPicker::getInstance().uninstall();
        ImagePicker::destroyInstance();
        MySqlite::getInstance()->setHeadService({});
        UserInfo::getInstance()->headChanged = false;
        ScreenFixture::TearDown();
    }
    void pressPhoto() {
        tap(eng::Vec2(120, 975));  // the head frame opens the picker
        frames(30);                // shown and grown to full size
        tap(eng::Vec2(760, 340));  // its photo button
        ASSERT_TRUE(DesktopPhotoPicker::getInstance().isWaiting());
    }
    void drop(const std::string& path) {
        eng::Director::getInstance()->getEventDispatcher()->handleFileDropped(path);
        frames(1);
    }
    std::string ownHead() const { return MySqlite::getHeadPath(UserInfo::getInstance()->uid); }

    std::vector<std::string> uploads;
};

TEST_F(DesktopPhotoPickerTest, ADroppedPictureAnswersThePhotoButton) {
    const std::string picture = (writable / "my photo.png").string();
    ASSERT_TRUE(writeTestPng(picture, 640, 480, [](int x, int) { return x < 320 ? 0xff0000ffu : 0xffff0000u; }));
    drop(picture);  // nobody asked yet
    EXPECT_FALSE(fs::exists(ownHead()));

    pressPhoto();
    drop(picture);
    EXPECT_FALSE(DesktopPhotoPicker::getInstance().isWaiting());
    EXPECT_TRUE(UserInfo::getInstance()->headChanged);
    ASSERT_TRUE(fs::exists(ownHead()));
    EXPECT_EQ(uploads, std::vector<std::string>{UserInfo::getInstance()->uid + ".png"});
    frames(14);
    EXPECT_NE(dynamic_cast<LoadingScene*>(running()), nullptr);  // on its way to a menu with the new head
}

TEST_F(DesktopPhotoPickerTest, ARefusedPictureChangesNothing) {
    std::ofstream(writable / "broken.png") << "\x89PNG\r\n\x1a\n and then nothing a decoder could read";
    // A header that claims 9000 pixels a side.
    std::string huge("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x23\x28\0\0\x23\x28\x08\x06\0\0\0", 29);
    std::ofstream(writable / "huge.png", std::ios::binary) << huge << std::string(100, '\0');
    for (const char* name : {"broken.png", "huge.png"}) {
        SCOPED_TRACE(name);
        pressPhoto();
        drop((writable / name).string());
        EXPECT_FALSE(fs::exists(ownHead()));
        EXPECT_TRUE(uploads.empty());
        EXPECT_FALSE(UserInfo::getInstance()->headChanged);
        frames(20);
        EXPECT_NE(dynamic_cast<StartScene*>(running()), nullptr);  // no rebuild
        ImagePicker::getInstance()->moveOut();
        frames(20);
    }
}

// The desktop's chooser is a program of its own; this one stands in for zenity and answers
// with what the test wrote into it.
class FileChooserTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/chooser-XXXXXX";
        dir = mkdtemp(pattern);
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        setenv("PATH", (dir + ":/usr/bin:/bin").c_str(), 1);
        dir += "/";
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        fs::remove_all(dir);
    }
    void fakeZenity(const std::string& body) {
        std::ofstream(dir + "zenity") << "#!/bin/sh\nprintf '%s\\n' \"$@\" > " << dir << "args\n" << body;
        fs::permissions(dir + "zenity", fs::perms::owner_all);
    }
    // Runs main-thread work until the chooser has gone (at most 10 s).
    static void waitUntilClosed(FileChooser& chooser) {
        for (int i = 0; i < 10000 && chooser.isOpen(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        eng::Director::getInstance()->mainLoop(1.0f / 60);
    }
    std::string dir, oldPath;
};

TEST_F(FileChooserTest, TheChosenPathComesBackOnTheMainThreadAndACancelNever) {
    fakeZenity("echo '/home/me/a picture.png'\n");
    EXPECT_EQ(FileChooser::findProgram(), dir + "zenity");
    FileChooser chooser;
    std::vector<std::string> answers;
    ASSERT_TRUE(chooser.open("Album", [&answers](const std::string& path) { answers.push_back(path); }));
    EXPECT_FALSE(chooser.open("Album", [](const std::string&) {}));  // one at a time
    waitUntilClosed(chooser);
    EXPECT_EQ(answers, std::vector<std::string>{"/home/me/a picture.png"});
    std::ifstream args(dir + "args");
    std::string line;
    std::vector<std::string> received;
    while (std::getline(args, line)) received.push_back(line);
    EXPECT_EQ(received, (std::vector<std::string>{"--file-selection", "--title=Album",
                                                  "--file-filter=Album | *.png *.PNG *.jpg *.JPG *.jpeg *.JPEG"}));

    fakeZenity("exit 1\n");  // cancelled
    ASSERT_TRUE(chooser.open("Album", [&answers](const std::string& path) { answers.push_back(path); }));
    waitUntilClosed(chooser);
    EXPECT_EQ(answers.size(), 1u);

    fs::remove(dir + "zenity");
    if (FileChooser::findProgram().empty()) {
        EXPECT_FALSE(chooser.open("Album", [](const std::string&) {}));  // none installed
    }
}

}  // namespace
