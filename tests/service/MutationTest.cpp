// Randomly damaged copies of real requests: the readers never crash on them, and the server
// answers every one and keeps serving. Fixed seeds, so a failure repeats.
#include <random>

#include "ServiceFixture.h"
#include "service/http/FormBody.h"
#include "service/http/Multipart.h"
#include "service/rooms/PkState.h"
#include "wire/Des.h"

using namespace testing_service;

namespace {

const std::string kState =
    "{\"uid\":\"alice\",\"name\":\"A\",\"roomId\":\"1\",\"playerId\":1,\"curSpeedScale\":1,\"len\":1,"
    "\"breakNum\":0,"
    "\"snakeScale\":0.7,\"isInvincible\":0,\"status\":0,\"dirX\":1.0,\"dirY\":0.0,\"posXList\":[1,2,3,4,5,6],"
    "\"posYList\":[6,5,4,3,2,1],\"updateTime\":100}";

// One random edit: flip, insert, delete a run, truncate or repeat a run.
std::string mutate(std::string s, std::mt19937& rng) {
    if (s.empty()) return "x";
    size_t at = rng() % s.size();
    size_t run = 1 + rng() % 16;
    switch (rng() % 5) {
        case 0:
            s[at] = char(rng());
            break;
        case 1:
            s.insert(at, 1, "{}[]\",:-0123456789\r\n&="[rng() % 20]);
            break;
        case 2:
            s.erase(at, run);
            break;
        case 3:
            s.resize(at);
            break;
        default:
            s.insert(at, s.substr(at, run));
            break;
    }
    return s;
}

}  // namespace

TEST(Mutation, ReadersSurviveDamagedInput) {
    std::mt19937 rng(20261223);
    const std::string key = svc::Settings::buildDesKey();
    wire::AccountRecord r;
    r.uid = "alice";
    r.propList = {1, 2};
    const std::string account = r.toJson(wire::AccountRecord::Form::UPLOAD);
    const std::string upload = gameMultipart("R", "encData", "alice_enc", "application/octet-stream",
                                             wire::desEncrypt(account, key), false);
    std::string state = kState, json = account, form = "method=sendInfo&infoStr=" + kState,
                multipart = upload;
    for (int i = 0; i < 20000; ++i) {
        // Mostly fresh damage to a good sample, sometimes damage piled on damage.
        bool pile = rng() % 4 == 0;
        state = mutate(pile ? state : kState, rng);
        json = mutate(pile ? json : account, rng);
        form = mutate(pile ? form : "method=sendInfo&infoStr=" + kState, rng);
        multipart = mutate(pile ? multipart : upload, rng);

        svc::PkState::check(state);
        wire::AccountRecord::parse(json);
        auto f = svc::FormBody::parse(form);
        f.get("infoStr");
        f.getInt("method");
        if (auto parts = svc::Multipart::parse(boundaryType("R"), multipart))
            if (const auto* file = parts->find("encData"))
                wire::AccountRecord::parse(wire::desDecrypt(std::string(file->data), key));
    }
    SUCCEED();
}

TEST_F(ServiceTest, ServerAnswersEveryDamagedRequest) {
    std::mt19937 rng(7);
    form("method=battle&uid=alice");
    const std::string head = gameMultipart("R", "headData", "alice.png", "image/png", "PNG", true);
    for (int i = 0; i < 300; ++i) {
        auto a = client->post(svc::Api::kFormPath.data(), mutate("method=sendInfo&infoStr=" + kState, rng));
        auto b = client->post(svc::Api::kHeadPath.data(), mutate(head, rng), boundaryType("R"));
        ASSERT_NE(a.status, 0) << i;
        ASSERT_NE(b.status, 0) << i;
    }
    EXPECT_EQ(form("method=checkNet"), "A");
}
