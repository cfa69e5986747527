// Malformed requests of every kind: each is answered, the server keeps serving, and nothing
// stored (accounts, props, heads, prizes, activities, version, room states) changes.
#include "RawConnection.h"
#include "ServiceFixture.h"
#include "wire/Des.h"

using namespace testing_service;

namespace {

// A well-formed state whose two position lists have equal length. The cases below damage it by
// searching for exact pieces of this text, so spacing, member order and values here are tied to
// them.
std::string validState(const std::string& uid, const std::string& room) {
    return "{\"uid\":\"" + uid + "\",\"name\":\"n\",\"roomId\":\"" + room +
           "\",\"playerId\":1,\"curSpeedScale\":1,\"len\":1,\"breakNum\":0,\"snakeScale\":0.7,"
           "\"isInvincible\":0,"
           "\"status\":0,\"dirX\":1,\"dirY\":0,\"posXList\":[1,2,3,4,5,6],\"posYList\":[1,2,3,4,5,6],"
           "\"updateTime\":5}";
}

// Changes only the first occurrence. That matters for "[1,2,3,4,5,6]", which stands in both lists:
// just posXList is altered. A missing piece makes replace throw std::out_of_range, so a case
// cannot send the intact text by mistake.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

}  // namespace

class BadInputTest : public ServiceTest {
protected:
    void SetUp() override {
        // The base class has to run first, because the service and client used below come from it.
        ServiceTest::SetUp();
        // A fatal assertion inside a helper returns only from that helper; this wrapper ends SetUp
        // as well.
        ASSERT_NO_FATAL_FAILURE(storeAlice());
        // The battle reply is the player's seat token. Alice and bob must share a room, since some
        // cases send one member's state with the other's token.
        room = form("method=battle&uid=alice");
        bobSeat = form("method=battle&uid=bob");
        ASSERT_EQ(service->rooms().roomOf(bobSeat), service->rooms().roomOf(room));
        // Both players have sent a valid state before the malformed ones arrive, so those meet a
        // room that is in use.
        form("method=sendInfo&infoStr=" + validState("alice", room));
        form("method=sendInfo&infoStr=" + validState("bob", bobSeat));
    }

    // Everything a malformed request must not touch.
    std::string snapshot() {
        // Puts what the store and the rooms hold into one text, so that a single string comparison
        // detects a change. It reads the service's objects directly and sends no request that
        // could itself change something.
        auto& store = service->store();
        std::string all;
        auto accounts = store.accounts();
        auto heads = store.heads();
        auto prizes = store.prizes("alice");
        for (const auto& r : *accounts) {
            // Each listed account is read again by its uid, and that record's text goes into the
            // snapshot.
            auto full = store.account(r.uid);
            all += full->toJson(wire::AccountRecord::Form::REPLY) + "\n";
        }
        for (const auto& [uid, bytes] : *heads) all += "head " + uid + " " + bytes + "\n";
        for (int id : *prizes) all += "prize " + std::to_string(id) + "\n";
        all += "activities " + std::to_string(store.activities()->size()) + " version " + *store.version() +
               "\n";
        // A token that no longer leads to a room falls back to 0 instead of dereferencing an empty
        // optional, so a lost seat can show up as a difference in the text.
        for (const auto& uid : service->rooms().members(service->rooms().roomOf(room).value_or(0)))
            all += "member " + uid + "\n";
        // Catches a request that opens a room it should not, such as the battle case whose uid is
        // "a/b".
        all += "rooms " + std::to_string(service->rooms().roomCount()) + "\n";
        return all;
    }

    std::string encryptedUpload(const std::string& fileName, const std::string& bytes) {
        return client
            ->post(svc::Api::kAccountPath.data(),
                   gameMultipart("R1", "encData", fileName, "application/octet-stream", bytes, false),
                   boundaryType("R1"))
            .body;
    }

    // Both go into the roomId member of the states sent; the room's public number is a different
    // value, which the last case of the table tries in place of bob's token.
    std::string room, bobSeat;  // alice's and bob's seat tokens
};

// Sends each damaged request on the ordinary client and compares the snapshot after every one, so
// a failure names the case that caused it. The requests differ from valid ones in one respect
// where possible, so that a refusal can be traced to that respect.
TEST_F(BadInputTest, MalformedRequestsAreAnsweredAndChangeNothing) {
    const std::string before = snapshot();
    const std::string key = settings.desKey;
    // This record is complete, but its uid is "eve" while the upload's file name says alice. It
    // tests that the name and the content have to agree.
    wire::AccountRecord other;
    other.uid = "eve";
    const std::string state = validState("alice", room);
    const std::string headType = boundaryType("R1");
    // A valid upload that several cases cut or alter. Its bytes "NEW" would appear in the
    // snapshot's head line if a damaged variant were stored.
    const std::string goodHead = gameMultipart("R1", "headData", "alice.png", "image/png", "NEW", true);

    // Malformed uploads, unknown methods and oversized bodies get an HTTP error, while a known
    // form method with bad values is answered 200; the body is "-1" either way. An empty
    // contentType makes the client send no such header. The ciphertext cases fail at different
    // depths: "1234567" is 7 bytes and DES works on blocks of 8, the 64 bytes of 0x5a are eight
    // whole blocks and so get past the length, and "hello" and "[1,2]" decrypt properly but are
    // not JSON objects.
    struct Case {
        const char* what;
        std::string path;
        std::string body;
        std::string contentType;
        int status;  // 0: any, else the HTTP status expected
    } cases[] = {
        {"missing method", svc::Api::kFormPath.data(), "uid=alice", "", 400},
        {"empty body", svc::Api::kFormPath.data(), "", "", 400},
        {"unknown method", svc::Api::kFormPath.data(), "method=dropEverything&uid=alice", "", 400},
        {"oversized form", svc::Api::kFormPath.data(), "method=sendInfo&infoStr=" + std::string(70000, 'x'),
         "", 413},
        {"oversized upload", svc::Api::kHeadPath.data(),
         gameMultipart("R1", "headData", "alice.png", "image/png", std::string(300000, 'x'), true), headType,
         413},
        {"unknown path", "/VurezIvered/Other", "method=checkNet", "", 404},
        {"multipart without boundary", svc::Api::kHeadPath.data(), goodHead, "multipart/form-data", 400},
        {"multipart cut short", svc::Api::kHeadPath.data(), goodHead.substr(0, goodHead.size() - 12),
         headType, 400},
        {"multipart without file", svc::Api::kHeadPath.data(),
         "-------R1\r\nContent-Disposition: form-data; name=\"method\"\r\n\r\nuploadHead\r\n-------R1--",
         headType, 400},
        {"multipart headers never end", svc::Api::kHeadPath.data(),
         "-------R1\r\nContent-Disposition: form-data", headType, 400},
        {"head upload with wrong method field", svc::Api::kHeadPath.data(),
         replaced(goodHead, "uploadHead", "deleteHead"), headType, 400},
        {"empty head", svc::Api::kHeadPath.data(),
         gameMultipart("R1", "headData", "alice.png", "image/png", "", true), headType, 400},
        {"path-like head name", svc::Api::kHeadPath.data(),
         gameMultipart("R1", "headData", "../alice.png", "image/png", "X", true), headType, 400},
        {"head name with a slash", svc::Api::kHeadPath.data(),
         gameMultipart("R1", "headData", "a/b.png", "image/png", "X", true), headType, 400},
        {"head name without id", svc::Api::kHeadPath.data(),
         gameMultipart("R1", "headData", ".png", "image/png", "X", true), headType, 400},
        {"ciphertext not whole blocks", svc::Api::kAccountPath.data(),
         gameMultipart("R1", "encData", "alice_enc", "application/octet-stream", "1234567", false), headType,
         400},
        {"ciphertext of garbage", svc::Api::kAccountPath.data(),
         gameMultipart("R1", "encData", "alice_enc", "application/octet-stream", std::string(64, '\x5a'),
                       false),
         headType, 400},
        {"ciphertext with another key", svc::Api::kAccountPath.data(),
         gameMultipart("R1", "encData", "alice_enc", "application/octet-stream",
                       wire::desEncrypt("{\"uid\":\"alice\",\"len\":1}", "87654321"), false),
         headType, 400},
        {"encrypted non-JSON", svc::Api::kAccountPath.data(),
         gameMultipart("R1", "encData", "alice_enc", "application/octet-stream",
                       wire::desEncrypt("hello", key), false),
         headType, 400},
        {"encrypted array", svc::Api::kAccountPath.data(),
         gameMultipart("R1", "encData", "alice_enc", "application/octet-stream",
                       wire::desEncrypt("[1,2]", key), false),
         headType, 400},
        {"account filed under another id", svc::Api::kAccountPath.data(),
         gameMultipart("R1", "encData", "alice_enc", "application/octet-stream",
                       wire::desEncrypt(other.toJson(wire::AccountRecord::Form::UPLOAD), key), false),
         headType, 400},
        {"path-like account file", svc::Api::kAccountPath.data(),
         gameMultipart("R1", "encData", "../../alice_enc", "application/octet-stream", "12345678", false),
         headType, 400},
        {"path-like uid download", svc::Api::kFormPath.data(), "method=getHead&uid=../../etc/passwd.png", "",
         404},
        {"quote in uid", svc::Api::kFormPath.data(), "method=saveUserPrize&uid=x'%20OR%201=1&prizeId=9", "",
         200},
        {"dot-dot prize uid", svc::Api::kFormPath.data(), "method=saveUserPrize&uid=..&prizeId=9", "", 200},
        {"prize id not a number", svc::Api::kFormPath.data(), "method=saveUserPrize&uid=alice&prizeId=9x", "",
         200},
        {"battle for a path", svc::Api::kFormPath.data(), "method=battle&uid=a/b", "", 200},
        {"state not JSON", svc::Api::kFormPath.data(), "method=sendInfo&infoStr=hello", "", 200},
        {"state cut short", svc::Api::kFormPath.data(), "method=sendInfo&infoStr=" + state.substr(0, 40), "",
         200},
        {"state missing", svc::Api::kFormPath.data(), "method=sendInfo", "", 200},
        {"state is an array", svc::Api::kFormPath.data(), "method=sendInfo&infoStr=[" + state + "]", "", 200},
        {"state lists of unequal length", svc::Api::kFormPath.data(),
         "method=sendInfo&infoStr=" +
             replaced(state, "\"posXList\":[1,2,3,4,5,6]", "\"posXList\":[1,2,3,4,5,6,7]"),
         "", 200},
        {"state list of strings", svc::Api::kFormPath.data(),
         "method=sendInfo&infoStr=" + replaced(state, "[1,2,3,4,5,6]", "[\"1\",2,3,4,5,6]"), "", 200},
        {"state member of another type", svc::Api::kFormPath.data(),
         "method=sendInfo&infoStr=" + replaced(state, "\"len\":1", "\"len\":\"1\""), "", 200},
        {"state without uid", svc::Api::kFormPath.data(),
         "method=sendInfo&infoStr=" + replaced(state, "\"uid\":\"alice\",", ""), "", 200},
        {"state with a path as uid", svc::Api::kFormPath.data(),
         "method=sendInfo&infoStr=" + replaced(state, "\"alice\"", "\"../alice\""), "", 200},
        {"dead state for a foreign room", svc::Api::kFormPath.data(),
         "method=sendInfo&infoStr=" + replaced(replaced(state, "\"status\":0", "\"status\":1"),
                                               "\"roomId\":\"" + room + "\"", "\"roomId\":\"999\""),
         "", 200},
        {"dead state with another member's token", svc::Api::kFormPath.data(),
         "method=sendInfo&infoStr=" + replaced(replaced(state, "\"status\":0", "\"status\":1"),
                                               "\"roomId\":\"" + room + "\"",
                                               "\"roomId\":\"" + bobSeat + "\""),
         "", 200},
        {"bob's dead state with the room's public number", svc::Api::kFormPath.data(),
         "method=sendInfo&infoStr=" + replaced(validState("bob", "1"), "\"status\":0", "\"status\":1"), "",
         200},
    };
    for (const auto& c : cases) {
        auto reply = client->post(c.path, c.body, c.contentType);
        // Status 0 is the client's own sign that no reply came, even after its second attempt on a
        // new connection.
        EXPECT_NE(reply.status, 0) << c.what;
        if (c.status) {
            EXPECT_EQ(reply.status, c.status) << c.what;
        }
        EXPECT_EQ(reply.body, "-1") << c.what;
        // A valid request straight after the malformed one shows that the server survived it. The
        // client reconnects by itself if the server closed the connection.
        EXPECT_EQ(form("method=checkNet"), "A") << "still serving after: " << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
    }
}

// These requests are written to the socket as raw text, because Client builds its requests through
// Beast and would not produce such input.
TEST_F(BadInputTest, BrokenHttpIsRefusedAndTheServerKeepsServing) {
    const std::string before = snapshot();
    // In order: a line that is no request line, a Content-Length that is not a number, a
    // well-formed GET on a path that takes forms by POST, and a chunk size "zz" that is not
    // hexadecimal.
    const char* requests[] = {
        "GARBAGE\r\n\r\n",
        "POST /VurezIvered/SnakeService HTTP/1.1\r\nContent-Length: nope\r\n\r\n",
        "GET /VurezIvered/SnakeService HTTP/1.1\r\nHost: x\r\n\r\n",
        "POST /VurezIvered/SnakeService HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
    };
    for (const char* raw : requests) {
        // A connection of its own for each request, so that bytes left over from one cannot
        // disturb the next.
        RawConnection connection(service->port());
        connection.send(raw);
        std::string reply = connection.readToEnd();
        // "HTTP/1.1 " is 9 characters long, so the character at index 9 is the first digit of the
        // status: for "HTTP/1.1 400" it is "4". Any status of the 4xx class passes.
        EXPECT_EQ(reply.substr(0, 9), "HTTP/1.1 ") << raw;
        EXPECT_EQ(reply.substr(9, 1), "4") << raw;
        EXPECT_EQ(form("method=checkNet"), "A");
    }
    // Compared once, after the last request, so it covers the whole list together.
    EXPECT_EQ(snapshot(), before);
}
