// The game's own HTTP client takes relays gzipped (it asks for gzip on every request): what it
// decodes is exactly the plain reply that a client asking for no encoding gets.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "e2e/support/ServiceProcess.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/net/HttpClient.h"
#include "game/online/NetworkUtil.h"
#include "game/profile/UserInfo.h"
#include "tests/engine/TempDir.h"

namespace {

// The outcome of one request. With no reply in time, done stays false and both strings stay empty,
// so the test checks done before it reads the rest.
struct Answer {
    bool done = false;
    std::string body;
    std::string header;
};

// Posts form through the engine's client and waits (at most 30 s) for its reply.
Answer postForm(const std::string& url, const std::string& form, std::vector<std::string> headers = {}) {
    eng::HttpRequest request;
    request.setRequestType(eng::HttpRequest::Type::POST);
    request.setUrl(url);
    request.setRequestData(form.data(), form.size());
    request.setHeaders(std::move(headers));
    // Shared with the callback, so a reply that comes after the deadline still writes to live
    // memory although this function has returned.
    auto answer = std::make_shared<Answer>();
    request.setResponseCallback([answer](eng::HttpClient*, eng::HttpResponse* response) {
        answer->done = true;
        answer->body = response->getResponseDataString();
        answer->header = response->getResponseHeader();
    });
    eng::HttpClient::getInstance()->send(std::move(request));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!answer->done && std::chrono::steady_clock::now() < deadline) {
        // The wait has to drain the queue, not just sleep: done is a plain bool with no lock, and
        // the loop counts on the callback setting it on this thread.
        eng::MainThreadQueue::getInstance().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return *answer;
}

// A state as the game writes it: a snake of len segments trailing behind its head, on the map.
std::string gameState(const std::string& uid, const std::string& seat, int len, double angle) {
    UserInfo::InitRealSnakeInfo s;
    s.uid = uid;
    s.name = "Player " + uid;
    s.roomId = seat;
    s.playerId = 1;
    s.len = len;
    s.dirX = static_cast<float>(std::cos(angle));
    s.dirY = static_cast<float>(std::sin(angle));
    // Six points per unit of len, 0.3 px apart and truncated to whole pixels, so neighbours often
    // repeat. At angle 0, i = 0 to 3 all give x = 4800 and i = 4 gives 4799; with len 2000 the
    // last of the 12000 points is at 1201.
    for (int i = 0; i < 6 * len; ++i) {
        s.posXList.push_back(4800 - static_cast<int>(i * 0.3 * s.dirX));
        s.posYList.push_back(2600 - static_cast<int>(i * 0.3 * s.dirY));
    }
    s.updateTime = 1766491200;
    return NetworkUtil::stateJson(s);
}

}  // namespace

TEST(PackedRelayClient, EngineClientDecodesThePackedRelayToThePlainReply) {
    for (int members : {2, 10}) {
        for (int len : {1, 2000}) {
            SCOPED_TRACE("members " + std::to_string(members) + ", len " + std::to_string(len));
            const TempDir dir("packed_relay");  // removed however the test ends
            {
                // Each combination gets a new service on an empty folder, and the service is
                // destroyed before dir is.
                ServiceProcess service(dir.path());
                ASSERT_NE(service.port(), 0);
                const std::string url = "http://" + service.hostPort() + "/VurezIvered/SnakeService";
                std::vector<std::string> states;
                for (int i = 0; i < members; ++i) {
                    const std::string uid = "p" + std::to_string(i);
                    const Answer seat = postForm(url, "method=battle&uid=" + uid);
                    ASSERT_TRUE(seat.done);
                    // The reply to battle goes back as the state's roomId, so each member has to
                    // be seated before its state can be built.
                    states.push_back("method=sendInfo&infoStr=" + gameState(uid, seat.body, len, 0.3 * i));
                    ASSERT_TRUE(postForm(url, states.back()).done);
                }
                // Both requests repeat member 0's state once every member has posted, and nobody
                // posts in between, so the two replies can be compared byte for byte.
                const Answer packed = postForm(url, states[0]);
                const Answer plain = postForm(url, states[0], {"Accept-Encoding: identity"});
                ASSERT_TRUE(packed.done && plain.done);
                // Without this check, equal bodies would also pass if the service had compressed
                // nothing.
                EXPECT_NE(packed.header.find("Content-Encoding: gzip"), std::string::npos) << packed.header;
                EXPECT_EQ(plain.header.find("Content-Encoding"), std::string::npos) << plain.header;
                // Rules out two identical replies that hold no snakes, such as an empty list or an
                // error code.
                EXPECT_EQ(plain.body.substr(0, 9), "[{\"uid\":\"");
                EXPECT_EQ(packed.body, plain.body);
            }
        }
    }
    // The client is a singleton that served all four combinations, so it goes only after the
    // loops.
    eng::HttpClient::destroyInstance();
}
