// The native entries of the platform half: called from its own thread, they hand their work to
// the main thread, where the game's handler runs with what they were given.

#include <thread>

#include "engine/base/MainThreadQueue.h"
#include "engine/core/EventCustom.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/EventDispatcher.h"
#include "game/bridge/NativeCallbacks.h"
#include "game/online/NetworkUtil.h"
#include "game/support/LoopbackServer.h"
#include "game/support/ScreenFixture.h"

namespace {

class NativeCallbacksTest : public ScreenFixture {
protected:
    void TearDown() override {
        eng::HttpClient::destroyInstance();
        ScreenFixture::TearDown();
    }
    // Runs the entry on a thread of its own, as the platform half does.
    template <class Fn>
    static void fromPlatformThread(Fn entry) {
        std::thread(entry).join();
    }
};

TEST_F(NativeCallbacksTest, PaymentResultAddsTheGoldOnTheMainThread) {
    show(eng::Scene::create());
    loginVisitor();
    UserInfo* user = UserInfo::getInstance();
    const int before = user->goldNum;
    fromPlatformThread([] { Java_com_tarven_utils_JNIObject_modDiamod(20, 3); });
    EXPECT_EQ(user->goldNum, before);  // not yet: it waits for the main thread
    frames(1);
    EXPECT_EQ(user->goldNum, before + 20);
    user->goldNum = -1;
    MySqlite::getInstance()->openSqlite();
    MySqlite::getInstance()->initVisitorUserInfoFromDB(MySqlite::kVisitorRowId);
    MySqlite::getInstance()->closeSqlite();
    EXPECT_EQ(user->goldNum, before + 20);  // stored
}

TEST_F(NativeCallbacksTest, WeChatAnswerFetchesHeadAndAccount) {
    LoopbackServer server([](const RecordedRequest&) { return CannedReply{200, "-1", {}}; });
    NetworkUtil::getInstance()->setServiceUrl(server.url());
    show(eng::Scene::create());
    const std::string head = server.url() + "/wx/head.png";
    fromPlatformThread([&head] { Java_com_tarven_utils_JNIObject_wxCallBack("wx7", "Nick", head.c_str()); });
    frames(1);
    EXPECT_EQ(NetworkUtil::getInstance()->pendingUid, "wx7");
    EXPECT_EQ(NetworkUtil::getInstance()->pendingName, "Nick");
    for (int i = 0; i < 3000 && server.requestCount() < 2; ++i) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(NativeCallbacksTest, SavedPictureBecomesTheImagePickerEvent) {
    show(eng::Scene::create());
    std::string seen;
    eng::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "ImagePickerEvent",
        [&seen](eng::EventCustom* event) { seen = *static_cast<std::string*>(event->getUserData()); });
    fromPlatformThread([] { Java_com_tarven_snake_ImagePicker_onImageSaved("/pictures/a.png"); });
    EXPECT_TRUE(seen.empty());
    frames(1);
    EXPECT_EQ(seen, "/pictures/a.png");
}

}  // namespace
