// What the service stores survives a restart, and a kill -9 in the middle of account uploads
// loses no account whose upload was answered and leaves none half-written.
#include <signal.h>

#include <thread>

#include "ServiceFixture.h"
#include "wire/Des.h"

using namespace testing_service;

// Writes through both the HTTP interface and the store, then reads everything back over HTTP from
// the restarted service.
TEST_F(ServiceTest, StoredDataSurvivesARestart) {
    wire::AccountRecord r;
    r.uid = "keeper";
    r.name = "Keeper";
    r.len = 77;
    r.propList = {9, 8};
    ASSERT_EQ(uploadAccount(r), "1");
    ASSERT_EQ(uploadHead("keeper.png", "PICTURE"), "1");
    // The leading value is the id: 5 is looked for in activityInfo after the restart, 21 is the
    // prize saved for keeper.
    service->store().addActivity({5, 5, "notice", "2026-01-01 00:00:00", "2027-01-01 00:00:00", 0, 0, 0});
    service->store().addActivity({21, 3, "gold", "2026-01-01 00:00:00", "2027-01-01 00:00:00", 1, 1, 10});
    ASSERT_EQ(form("method=saveUserPrize&uid=keeper&prizeId=21"), "1");
    service->store().setVersion("v2.0");

    restartService();
    auto back = wire::AccountRecord::parse(
        wire::desDecrypt(client->form("method=getUserById&uid=keeper").body, settings.desKey));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->len, 77);
    EXPECT_EQ(back->propList, (std::vector<int>{9, 8}));
    EXPECT_EQ(client->form("method=getHead&uid=keeper.png").body, "PICTURE");
    EXPECT_EQ(form("method=getPrizeHistory&uid=keeper"), "21");
    EXPECT_NE(form("method=activityInfo").find("\"id\":5"), std::string::npos);
    EXPECT_EQ(form("method=getVersion"), "v2.0");
}

// One thread uploads numbered accounts one after another while the main thread kills the server. A
// second process on the same data folder must then return each answered account exactly as it was
// sent.
TEST(ServiceProcessTest, KillDuringUploadsLosesNoAnsweredAccount) {
    TempDir dir;
    const std::string key = svc::Settings::buildDesKey();
    // The record depends on nothing but i, so the expected account can be rebuilt after the kill
    // without keeping a list of what was sent.
    auto accountFor = [](int i) {
        wire::AccountRecord r;
        r.uid = "k" + std::to_string(i);
        r.name = "player " + std::to_string(i);
        r.len = i;
        r.cardId = r.cardName = "11";  // not registered: what the game writes and the service shows
        // Lists run from 1 to 40 entries, so record sizes differ: i = 41 gives 41 % 40 + 1 = 2.
        // The modulo keeps each id between 1 and kMaxPropId.
        for (int p = 0; p < i % 40 + 1; ++p) r.propList.push_back(1 + (i + p) % wire::AccountRecord::kMaxPropId);
        return r;
    };

    // The highest account number answered, -1 before the first. Uploads go in order and stop at
    // the first refusal, so every lower number was answered too.
    std::atomic<int> answered{-1};
    std::atomic<bool> stopped{false};  // the uploader ended (killed service, or a refused upload)
    {
        ServiceProcess process(dir.path / "data", dir.path / "first.log");
        ASSERT_NE(process.port, 0) << "snake-service did not start; is SNAKE_BUILD set?";
        std::thread uploader([&] {
            Client client(process.port);
            for (int i = 0; i < 100000; ++i) {
                std::string cipher =
                    wire::desEncrypt(accountFor(i).toJson(wire::AccountRecord::Form::UPLOAD), key);
                auto reply = client.post(svc::Api::kAccountPath.data(),
                                         gameMultipart("B", "encData", "k" + std::to_string(i) + "_enc",
                                                       "application/octet-stream", cipher, false),
                                         boundaryType("B"));
                if (reply.body != "1") break;
                // Set only after the reply arrived, so the main thread never counts an upload
                // still under way.
                answered = i;
            }
            stopped = true;
        });
        while (answered < 200 && !stopped) std::this_thread::yield();
        // SIGKILL cannot be caught, so the server gets no chance to flush or finish a write.
        process.kill(SIGKILL);
        // After the join answered no longer changes, and the thread is done with process before
        // that goes out of scope.
        uploader.join();
    }
    // Fails when the uploader gave up by itself before enough accounts were in.
    ASSERT_GE(answered.load(), 200);

    ServiceProcess again(dir.path / "data", dir.path / "second.log");
    ASSERT_NE(again.port, 0);
    Client client(again.port);
    // With answered at 200 this checks 0 to 201, as 201 may have been stored without its reply
    // getting back. If it is there, it must be whole like the others.
    for (int i = 0; i <= answered + 1; ++i) {
        auto reply = client.form("method=getUserById&uid=k" + std::to_string(i));
        std::string plain = wire::desDecrypt(reply.body, key);
        if (i == answered + 1 && plain == "-1") continue;  // in flight when killed: either way is fine
        auto back = wire::AccountRecord::parse(plain);
        ASSERT_TRUE(back) << "account " << i << " lost";
        EXPECT_EQ(back->toJson(wire::AccountRecord::Form::UPLOAD),
                  accountFor(i).toJson(wire::AccountRecord::Form::UPLOAD))
            << "account " << i << " half-written";
    }
}
