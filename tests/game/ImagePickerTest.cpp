// The head picker over a running scene: it appears after its delay, its buttons reach the
// platform half, the saved-picture event reaches the listener, and closing removes it.

#include "WidgetFixture.h"
#include "engine/platform/PlatformCallHost.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/bridge/NativeCallbacks.h"
#include "game/bridge/PlatformBridge.h"
#include "game/common/MyDialogBox.h"
#include "game/profile/ImagePicker.h"
#include "game/screens/LoadingScene.h"
#include "game/screens/StartScene.h"
#include "game/support/ScreenFixture.h"

namespace {

using Host = eng::PlatformCallHost;

class ImagePickerTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        for (const char* frame :
             {"s0004.png", "box02.png", "box07.png", "headbox01.png", "box09.png", "exit02.png"}) {
            addFrame(frame, 30, 30);
        }
        Host::getInstance().clear();
        picker = ImagePicker::getInstance();
    }
    void TearDown() override {
        ImagePicker::destroyInstance();
        Host::getInstance().clear();
        WidgetTest::TearDown();
    }

    // The picker's root on the scene, or null.
    eng::Node* shown() const {
        for (const auto& child : scene->getChildren()) {
            if (child->getLocalZOrder() == ImagePicker::kSceneZOrder) return child.get();
        }
        return nullptr;
    }
    // Buttons in order: photo, camera, exit.
    eng::MenuItem* button(int index) const {
        for (const auto& child : picker->getDialog()->getChildren()) {
            if (auto* menu = dynamic_cast<eng::Menu*>(child.get())) {
                return dynamic_cast<eng::MenuItem*>(menu->getChildren().at(index).get());
            }
        }
        return nullptr;
    }
    void saved(std::string* path) {
        eng::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(ImagePicker::kSavedEvent,
                                                                                path);
    }

    ImagePicker* picker = nullptr;
};

TEST_F(ImagePickerTest, OpensAfterItsDelayAndClosesAgain) {
    picker->callImagePickerWithPhotoAndCamera([](const std::string&) {});
    ASSERT_NE(picker->getDialog(), nullptr);
    frames(3);  // 0.05 s
    EXPECT_EQ(shown(), nullptr);
    frames(4);
    ASSERT_NE(shown(), nullptr);
    frames(20);  // the opening animation is over
    EXPECT_FLOAT_EQ(picker->getDialog()->getScale(), 1.0f);

    // Tapping the exit twice closes once.
    button(2)->activate();
    button(2)->activate();
    frames(20);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(picker->getDialog(), nullptr);
}

TEST_F(ImagePickerTest, ButtonsCallThePlatformHalfWhenThereIsOne) {
    picker->callImagePickerWithPhotoAndCamera([](const std::string&) {});
    frames(7);
    button(0)->activate();  // nobody registered: nothing happens
    std::vector<std::string> calls;
    for (const char* method : {"openPhoto", "openCamera"}) {
        Host::getInstance().registerHandler(PlatformBridge::kPickerClass, method, "()V",
                                            [&calls, method](const Host::Args&) {
                                                calls.push_back(method);
                                                return Host::Value();
                                            });
    }
    button(0)->activate();
    button(1)->activate();
    EXPECT_EQ(calls, (std::vector<std::string>{"openPhoto", "openCamera"}));
}

TEST_F(ImagePickerTest, SavedPicturesReachTheLatestListener) {
    std::vector<std::string> first;
    std::vector<std::string> second;
    std::string path = "/sdcard/pick.png";
    saved(&path);  // no listener yet
    picker->callImagePickerWithPhotoAndCamera([&first](const std::string& p) { first.push_back(p); });
    saved(&path);
    saved(nullptr);
    std::string empty;
    saved(&empty);
    picker->callImagePickerWithPhotoAndCamera([&second](const std::string& p) { second.push_back(p); });
    saved(&path);
    EXPECT_EQ(first, std::vector<std::string>{path});
    EXPECT_EQ(second, std::vector<std::string>{path});
    frames(7);
    EXPECT_NE(shown(), nullptr);  // only the newer dialog is put up
    EXPECT_EQ(scene->getChildren().size(), 1u);
}

TEST_F(ImagePickerTest, ADestroyedPickerHearsNoMoreSavedPictures) {
    int heard = 0;
    picker->setListener([&heard](const std::string&) { ++heard; });
    ImagePicker::destroyInstance();
    std::string path = "/sdcard/pick.png";
    saved(&path);
    EXPECT_EQ(heard, 0);
    // A new picker starts without the old listener and goes away as cleanly.
    picker = ImagePicker::getInstance();
    saved(&path);
    EXPECT_EQ(heard, 0);
}

TEST_F(ImagePickerTest, APickerGoesCleanlyAfterTheDirectorDroppedItsListener) {
    // At the end of a run the director shuts down (every listener goes) before the picker does.
    eng::Director::getInstance()->shutdown();
    ImagePicker::destroyInstance();
    picker = ImagePicker::getInstance();
}

// The picker as the main menu uses it: opened from the head frame, closed again, or handing a
// new picture to the database and leading through the loading screen.
class HeadChangeTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        loginVisitor();
        MySqlite::getInstance()->setHeadService(
            {nullptr, nullptr,
             [this](const std::string& file, const char*, size_t) { uploads.push_back(file); }});
        menu = show(StartScene::create());
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override {
        ImagePicker::destroyInstance();
        MySqlite::getInstance()->setHeadService({});
        UserInfo::getInstance()->headChanged = false;
        ScreenFixture::TearDown();
    }
    // Every menu of the main menu enabled (or every one disabled).
    bool menusEnabled(bool enabled) const {
        for (const auto& child : menu->getChildren()) {
            if (auto* m = dynamic_cast<eng::Menu*>(child.get()); m && m->isEnabled() != enabled) return false;
        }
        return true;
    }
    // Pixel width of the picture in the menu's round head frame; 0 when there is none.
    static int ownHeadWidth(StartScene* scene) {
        for (const auto& child : scene->getChildren()) {
            if (!dynamic_cast<eng::ClippingNode*>(child.get())) continue;
            for (const auto& inner : child->getChildren()) {
                auto* sprite = dynamic_cast<eng::Sprite*>(inner.get());
                if (sprite && sprite->getTexture()) return sprite->getTexture()->getPixelsWide();
            }
        }
        return 0;
    }
    void openPicker() {
        tap(eng::Vec2(120, 975));  // the head frame
        frames(6);
        ASSERT_NE(ImagePicker::getInstance()->getDialog(), nullptr);
    }

    StartScene* menu = nullptr;
    std::vector<std::string> uploads;
};

TEST_F(HeadChangeTest, ClosingThePickerGivesTheMenuBackItsButtons) {
    openPicker();
    EXPECT_TRUE(menusEnabled(false));
    frames(20);
    ImagePicker::getInstance()->moveOut();
    frames(20);
    EXPECT_EQ(ImagePicker::getInstance()->getDialog(), nullptr);
    EXPECT_TRUE(menusEnabled(true));
    EXPECT_EQ(running(), menu);
}

TEST_F(HeadChangeTest, APickedPictureBecomesTheOwnHeadAndRebuildsTheMenu) {
    // A menu that shows an older own picture, whose texture the cache now holds.
    const std::string uid = UserInfo::getInstance()->uid;
    ASSERT_TRUE(MySqlite::getInstance()->saveOtherUserHead(uid, "x", 1));
    ASSERT_TRUE(writeTestPng(MySqlite::getHeadPath(uid), 4, 4, [](int, int) { return 0xffff0000u; }));
    menu = show(StartScene::create());
    ASSERT_EQ(ownHeadWidth(menu), 4);
    openPicker();
    const std::string picked = (writable / "picked.png").string();
    ASSERT_TRUE(writeTestPng(picked, 8, 8, [](int, int) { return 0xff00ff00u; }));
    // The platform half reports the saved picture through its native entry, from any thread.
    Java_com_tarven_snake_ImagePicker_onImageSaved(picked.c_str());
    frames(1);
    EXPECT_TRUE(UserInfo::getInstance()->headChanged);
    EXPECT_TRUE(std::filesystem::exists(MySqlite::getHeadPath(uid)));
    EXPECT_EQ(uploads, std::vector<std::string>{uid + ".png"});
    frames(14);  // 0.25 s
    EXPECT_NE(dynamic_cast<LoadingScene*>(running()), nullptr);
    frames(190);  // the loading screen's 3 s
    auto* rebuilt = dynamic_cast<StartScene*>(running());
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(ownHeadWidth(rebuilt), HeadImage::kHeadSide);  // the new picture, at the head size
}

}  // namespace
