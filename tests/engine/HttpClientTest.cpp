/*
 * Tests the HTTP client against real sockets on the loopback interface, covering ordinary replies,
 * failures, time-outs and the lockstep mode of headless runs. A request is sent to the HttpClient
 * singleton, its completion is queued on the main-thread queue, and the callback runs when the
 * test drains that queue, copying what it saw into an Outcome. The fixture's server gives
 * well-formed replies by route; two small socket servers give broken or endless ones. Outcomes are
 * filled through references, so they must stay in place until the callback has run or the client
 * is destroyed. TearDown destroys the client, then empties the queue.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <thread>

#include "engine/base/MainThreadQueue.h"
#include "engine/net/HttpClient.h"
#include "engine/support/LoopbackHttpServer.h"

namespace {

using testsupport::LoopbackHttpServer;
namespace http = boost::beast::http;
using eng::HttpClient;
using eng::HttpRequest;
using eng::HttpResponse;

std::string gzip(const std::string& text) {
    z_stream z{};
    // Adding 16 to the window bits of 15 makes zlib write a gzip header and trailer instead of its
    // own, as Content-Encoding: gzip demands.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // The whole text is compressed by one deflate call with Z_FINISH, so the buffer must hold the
    // worst case from the start; it is cut to the bytes really written afterwards.
    std::string out(deflateBound(&z, text.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// What a completion saw, copied out of the response.
struct Outcome {
    bool done = false;
    bool succeed = false;
    // Starts at -1 so that a callback that never ran can be told from a failed connection, which
    // reports 0.
    long code = -1;
    std::string body, header, error, tag;
    std::thread::id thread;
};

class HttpClientTest : public ::testing::Test {
protected:
    // Routes: /echo answers the body and request facts, /status/N answers status N, /gzip a
    // compressed text, /silent never answers, /together answers only when kTogether are waiting.
    static constexpr int kTogether = 16;

    LoopbackHttpServer server{[this](const LoopbackHttpServer::Request& q, LoopbackHttpServer::Response& r) {
        std::string target(q.target());
        r.set("X-Method", std::string(q.method_string()));
        if (target == "/echo") {
            r.set("X-Echo", std::string(q["X-Test"]));
            r.set("X-Type", std::string(q[http::field::content_type]));
            r.body() = q.body();
        } else if (target.rfind("/status/", 0) == 0) {
            // The prefix "/status/" is 8 characters long, so "/status/404" leaves "404". A 204
            // reply must not carry a body, hence the exception on the next line.
            r.result(std::stoi(target.substr(8)));
            if (r.result() != http::status::no_content) r.body() = "status body";
        } else if (target == "/gzip") {
            // Compresses only if the client offered gzip. Otherwise the plain text "gzip not
            // offered" makes the comparison in the gzip test fail with a readable reason.
            bool accepted = std::string(q[http::field::accept_encoding]).find("gzip") != std::string::npos;
            r.body() = accepted ? gzip(longText()) : "gzip not offered";
            if (accepted) r.set(http::field::content_encoding, "gzip");
        } else if (target == "/slow") {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            r.body() = "slow";
        } else if (target == "/silent") {
            // The condition never holds, so the handler stays here for up to 30 s, far beyond the
            // 1 s read time-out that the silent test sets.
            server.waitUntil([] { return false; }, std::chrono::seconds(30));
        } else if (target == "/together") {
            // Each request counts itself, then notify wakes the ones already waiting so that they
            // look at the count again. The sixteenth releases them all. If they do not all arrive
            // within 20 s, for instance because the client sends one at a time, the answer is 503
            // and the test sees a failure.
            ++waiting;
            server.notify();
            bool all = server.waitUntil([this] { return waiting >= kTogether; }, std::chrono::seconds(20));
            r.result(all ? 200 : 503);
        }
    }};
    std::atomic<int> waiting{0};

    void TearDown() override {
        // The client goes first, so that it adds nothing more; the drain then removes what it left
        // in the queue. The next test gets a new client with default settings, which the check of
        // the 30 s and 60 s time-outs relies on.
        HttpClient::destroyInstance();
        eng::MainThreadQueue::getInstance().drain();
    }

    static std::string longText() {
        std::string text;
        for (int i = 0; i < 2000; ++i) text += "bean " + std::to_string(i) + " ";
        return text;
    }

    // Builds a request whose callback copies the response into outcome. The callback keeps a
    // reference, so outcome must not move or die while the callback can still run.
    static HttpRequest request(HttpRequest::Type type, const std::string& url, const std::string& tag,
                               Outcome& outcome) {
        HttpRequest r;
        r.setRequestType(type);
        r.setUrl(url);
        r.setTag(tag);
        r.setResponseCallback([&outcome](HttpClient*, HttpResponse* response) {
            outcome.done = true;
            outcome.succeed = response->isSucceed();
            outcome.code = response->getResponseCode();
            outcome.body = response->getResponseDataString();
            outcome.header = response->getResponseHeader();
            outcome.error = response->getErrorBuffer();
            outcome.tag = response->getHttpRequest().getTag();
            outcome.thread = std::this_thread::get_id();
        });
        return r;
    }

    // Plays frames (drains of the main-thread queue) until done() holds; returns the frame count.
    static int runFramesUntil(const std::function<bool()>& done) {
        int frames = 0;
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            eng::MainThreadQueue::getInstance().drain();
            ++frames;
            // The pause leaves the network threads time to work and keeps the loop from spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return frames;
    }

    // Sends one request and plays frames until its callback has run, so calls made in a row never
    // overlap. The tag is derived from the path: "/echo" gives "tag:/echo".
    Outcome fetch(HttpRequest::Type type, const std::string& path, const std::string& body = "",
                  std::vector<std::string> headers = {}) {
        Outcome outcome;
        HttpRequest r = request(type, server.url(path), "tag:" + path, outcome);
        // The length is passed along with the pointer, so a body may contain zero bytes.
        r.setRequestData(body.data(), body.size());
        r.setHeaders(std::move(headers));
        HttpClient::getInstance()->send(std::move(r));
        runFramesUntil([&] { return outcome.done; });
        return outcome;
    }
};

TEST_F(HttpClientTest, PostAndGetCarryBodyHeadersAndTag) {
    // The explicit length of 4 keeps the zero byte and what follows it; built from the bare
    // literal, the string would end after "a".
    const std::string binary("a\0b\xff", 4);
    struct Case {
        HttpRequest::Type type;
        std::string body, expectedBody, method;
    } cases[] = {
        {HttpRequest::Type::POST, "uid=7&name=x", "uid=7&name=x", "POST"},
        {HttpRequest::Type::POST, binary, binary, "POST"},
        {HttpRequest::Type::POST, "", "", "POST"},
        {HttpRequest::Type::POST, std::string(300000, 'z'), std::string(300000, 'z'), "POST"},
        {HttpRequest::Type::GET, "ignored", "", "GET"},
    };
    for (const auto& c : cases) {
        // The cases cover text, binary, empty and large bodies; 300000 bytes will not fit into a
        // single small read. Data set on a GET must not be sent, so the echo comes back empty.
        Outcome o = fetch(c.type, "/echo", c.body,
                          {"X-Test: snake", "Content-Type: multipart/form-data; boundary=b1"});
        ASSERT_TRUE(o.done) << c.method;
        EXPECT_TRUE(o.succeed) << o.error;
        EXPECT_EQ(o.code, 200);
        EXPECT_EQ(o.body, c.expectedBody);
        EXPECT_EQ(o.tag, "tag:/echo");
        EXPECT_TRUE(o.error.empty());
        EXPECT_NE(o.header.find("HTTP/1.1 200"), std::string::npos) << o.header;
        // The server writes the method it received into this header, so the check is on what went
        // over the wire and not on what was asked for.
        EXPECT_NE(o.header.find("X-Method: " + c.method), std::string::npos) << o.header;
        EXPECT_NE(o.header.find("X-Echo: snake"), std::string::npos) << o.header;
        EXPECT_NE(o.header.find("X-Type: multipart/form-data; boundary=b1"), std::string::npos);
    }
}

TEST_F(HttpClientTest, StatusOutsideTwoHundredsIsAFailureWithItsBody) {
    struct Case {
        int status;
        bool succeed;
    } cases[] = {{200, true}, {204, true}, {404, false}, {500, false}, {302, false}};
    for (const auto& c : cases) {
        Outcome o = fetch(HttpRequest::Type::POST, "/status/" + std::to_string(c.status));
        ASSERT_TRUE(o.done);
        EXPECT_EQ(o.code, c.status);
        EXPECT_EQ(o.succeed, c.succeed) << c.status;
        EXPECT_EQ(o.error.empty(), c.succeed) << o.error;
        EXPECT_EQ(o.body, c.status == 204 ? "" : "status body");
    }
}

TEST_F(HttpClientTest, RefusedConnectionFailsWithAnErrorText) {
    unsigned short closedPort;
    {
        boost::asio::io_context io;
        // Port 0 lets the system choose a free port. The acceptor closes at the end of this block,
        // so nothing listens there any more and the connection is refused.
        boost::asio::ip::tcp::acceptor a(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
        closedPort = a.local_endpoint().port();
    }
    Outcome o;
    HttpClient::getInstance()->send(request(
        HttpRequest::Type::POST, "http://127.0.0.1:" + std::to_string(closedPort) + "/x", "refused", o));
    runFramesUntil([&] { return o.done; });
    ASSERT_TRUE(o.done);
    EXPECT_FALSE(o.succeed);
    // No reply arrived, so there is no status; 0 also differs from the initial -1, which shows
    // that the callback did run.
    EXPECT_EQ(o.code, 0);
    EXPECT_FALSE(o.error.empty());
    EXPECT_EQ(o.tag, "refused");
}

TEST_F(HttpClientTest, SilentServerTimesOutAsAFailure) {
    EXPECT_EQ(HttpClient::getInstance()->getTimeoutForConnect(), 30);
    EXPECT_EQ(HttpClient::getInstance()->getTimeoutForRead(), 60);
    // Lowers the limit to 1 s, so the test ends long before the route's 30 s hold and the 30 s
    // limit of the frame loop.
    HttpClient::getInstance()->setTimeoutForRead(1);
    Outcome o = fetch(HttpRequest::Type::GET, "/silent");
    ASSERT_TRUE(o.done);
    EXPECT_FALSE(o.succeed);
    EXPECT_NE(o.error.find("too slow"), std::string::npos) << o.error;
}

TEST_F(HttpClientTest, UnsupportedSchemeFailsWithoutTouchingFiles) {
    Outcome o;
    // curl itself can read file URLs, so the client has to refuse the scheme; the empty body shows
    // that no file content came through.
    HttpClient::getInstance()->send(request(HttpRequest::Type::GET, "file:///etc/hostname", "file", o));
    runFramesUntil([&] { return o.done; });
    ASSERT_TRUE(o.done);
    EXPECT_FALSE(o.succeed);
    EXPECT_TRUE(o.body.empty());
    EXPECT_FALSE(o.error.empty());
}

TEST_F(HttpClientTest, CompletionRunsOnlyWhenTheMainThreadDrains) {
    Outcome o;
    HttpClient::getInstance()->send(request(HttpRequest::Type::POST, server.url("/echo"), "main", o));
    auto& queue = eng::MainThreadQueue::getInstance();
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Waits for the completion to be queued but does not drain, so that the state between arrival
    // and delivery can be checked.
    while (queue.pending() == 0 && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(o.done);  // the reply is there, but nothing ran it yet
    // A request counts as pending until its callback has run, not merely until its reply has
    // arrived.
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 1u);
    queue.drain();
    EXPECT_TRUE(o.done);
    EXPECT_EQ(o.thread, std::this_thread::get_id());
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
}

TEST_F(HttpClientTest, ManyRequestsInFlightWhileFramesKeepRunning) {
    // Sized once up front: the callbacks hold references to the elements, which a growing vector
    // would move.
    std::vector<Outcome> outcomes(kTogether);
    for (int i = 0; i < kTogether; ++i) {
        HttpClient::getInstance()->send(
            request(HttpRequest::Type::POST, server.url("/together"), std::to_string(i), outcomes[i]));
    }
    // The server answers none until all are open at once, so frames must run in the meantime.
    int frames = runFramesUntil([&] {
        for (auto& o : outcomes) {
            if (!o.done) return false;
        }
        return true;
    });
    EXPECT_GT(frames, 1);
    for (int i = 0; i < kTogether; ++i) {
        EXPECT_TRUE(outcomes[i].succeed) << i << " " << outcomes[i].code;
        EXPECT_EQ(outcomes[i].tag, std::to_string(i));
    }
}

TEST_F(HttpClientTest, SequentialRequestsReuseOneConnection) {
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(fetch(HttpRequest::Type::POST, "/echo", "x").succeed);
    // The fixture, and with it the server, is new for each test, so the count covers these five
    // requests alone. Each fetch finishes before the next starts, which leaves the connection idle
    // and ready for reuse.
    EXPECT_EQ(server.connectionCount(), 1);
}

TEST_F(HttpClientTest, GzipReplyArrivesDecoded) {
    Outcome o = fetch(HttpRequest::Type::GET, "/gzip");
    EXPECT_TRUE(o.succeed);
    EXPECT_EQ(o.body, longText());
    // The header still names the encoding of the transfer although the body has already been
    // decoded.
    EXPECT_NE(o.header.find("Content-Encoding: gzip"), std::string::npos);
}

// Answers every connection with fixed bytes, then closes it: replies no real server would send.
class RawReplyServer {
public:
    explicit RawReplyServer(std::string reply)
        : reply_(std::move(reply)), acceptor_(io_, {boost::asio::ip::make_address("127.0.0.1"), 0}) {
        // Started in the constructor body, when the members it uses are all ready. It serves a
        // single connection and ends, so a new server is needed for each reply.
        thread_ = std::thread([this] {
            boost::asio::ip::tcp::socket socket(io_);
            boost::system::error_code ec;
            acceptor_.accept(socket, ec);
            if (ec) return;
            char request[4096];
            socket.read_some(boost::asio::buffer(request), ec);  // the request head is enough
            boost::asio::write(socket, boost::asio::buffer(reply_), ec);
            socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ec);
        });
    }
    // The thread waits in accept until a client connects, so each object needs one connection
    // before it is destroyed, or the join would wait on.
    ~RawReplyServer() { thread_.join(); }
    std::string url() const {
        return "http://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()) + "/";
    }

private:
    std::string reply_;
    boost::asio::io_context io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    std::thread thread_;
};

TEST_F(HttpClientTest, BrokenRepliesAreFailuresNotData) {
    // Each reply breaks in its own way. The first promises 100 bytes and sends 9; the second
    // announces a chunk of 5 and sends 3. The third has a correct length of 5, so that only the
    // decoding can fail.
    const std::string cases[] = {
        "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly part",                      // cut short
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nabc",                // chunk cut short
        "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 5\r\n\r\nnotgz",  // bad gzip
        "\x16\x03\x01 this is no HTTP at all\r\n\r\n",
        "",  // closed without a word
    };
    for (const auto& reply : cases) {
        RawReplyServer raw(reply);
        Outcome o;
        HttpClient::getInstance()->send(request(HttpRequest::Type::POST, raw.url(), "raw", o));
        runFramesUntil([&] { return o.done; });
        ASSERT_TRUE(o.done) << reply;
        EXPECT_FALSE(o.succeed) << reply;
        EXPECT_FALSE(o.error.empty()) << reply;
    }
}

TEST_F(HttpClientTest, DestroyingTheClientDropsCallbacksOfRunningTransfers) {
    Outcome o;
    HttpClient::getInstance()->send(request(HttpRequest::Type::POST, server.url("/silent"), "gone", o));
    // The server is still holding the request, so the transfer is under way when the client goes.
    // The drain after it would run a callback left in the queue.
    HttpClient::destroyInstance();
    eng::MainThreadQueue::getInstance().drain();
    EXPECT_FALSE(o.done);
}

}  // namespace

namespace {

// Accepts connections on a loopback port and never completes a reply: after its headers it stays
// silent, or it trickles the body, too slowly ever to finish and too fast for curl's stall check.
// It gives up after 20 s so that no wait can outlast it.
class StallingServer {
public:
    explicit StallingServer(bool trickle)
        : acceptor_(io_, {boost::asio::ip::make_address("127.0.0.1"), 0}), trickle_(trickle) {
        // Accept must return at once when no client waits, so that the single thread can also send
        // bytes and notice the stop flag.
        acceptor_.non_blocking(true);
        thread_ = std::thread([this] { run(); });
    }
    ~StallingServer() {
        // The flag must be set before the join. The loop looks at it about every 10 ms, so the
        // destructor does not wait for the 20 s limit.
        stop_ = true;
        thread_.join();
    }
    std::string url() const {
        return "http://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()) + "/";
    }

private:
    // One million bytes are promised. At one byte every 100 ms that would take 100000 s, so the
    // reply cannot finish before the server gives up.
    static constexpr const char* kStart = "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n";

    void run() {
        using clock = std::chrono::steady_clock;
        const auto giveUp = clock::now() + std::chrono::seconds(20);
        std::vector<boost::asio::ip::tcp::socket> clients;
        auto nextByte = clock::now();
        while (!stop_ && clock::now() < giveUp) {
            boost::system::error_code error;
            boost::asio::ip::tcp::socket client(io_);
            acceptor_.accept(client, error);
            if (!error) {
                boost::asio::write(client, boost::asio::buffer(std::string(kStart)), error);
                // Kept open in the list; a socket destroyed at the end of the pass would close the
                // connection, and the client would see a cut reply instead of a stall.
                clients.push_back(std::move(client));
            }
            if (trickle_ && clock::now() >= nextByte) {
                for (auto& c : clients) boost::asio::write(c, boost::asio::buffer("a", 1), error);
                nextByte = clock::now() + std::chrono::milliseconds(100);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    boost::asio::io_context io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    bool trickle_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace

// A headless run waits for each reply at its frame; a reply that never completes fails there
// after the client's time-outs instead of holding the run (the trickle used to hold it 20 s,
// and an endless one for ever).
TEST_F(HttpClientTest, LockstepWaitEndsWithTheClientsTimeOutAsAFailure) {
    for (bool trickle : {false, true}) {
        StallingServer stalling(trickle);
        HttpClient* client = HttpClient::getInstance();
        // The second argument is the delay in frames: the reply is due one frame after sending, so
        // the first deliverDue below has to wait for it.
        client->setLockstep(true, 1);
        client->setTimeoutForConnect(1);
        // The trickle (a byte every 100 ms) must keep curl's silence watch quiet even when the
        // machine is loaded and the server's thread is late, so that the run's own bound ends it.
        client->setTimeoutForRead(trickle ? 3 : 1);
        int calls = 0;
        Outcome o;
        HttpRequest r = request(HttpRequest::Type::GET, stalling.url(), "stalled", o);
        // The original callback, which fills the outcome, is wrapped in one that also counts its
        // calls. It is copied out first because setting a new one replaces it.
        auto record = r.getResponseCallback();
        r.setResponseCallback([&calls, record](HttpClient* c, HttpResponse* response) {
            ++calls;
            record(c, response);
        });
        client->send(std::move(r));
        // A few frames: the first waits at most the time-outs; the rest show no second callback.
        for (int frame = 0; frame < 5; ++frame) {
            client->deliverDue();
            eng::MainThreadQueue::getInstance().drain();
        }
        EXPECT_EQ(calls, 1) << trickle;
        EXPECT_FALSE(o.succeed) << trickle;
        EXPECT_EQ(o.tag, "stalled");
        if (trickle) {
            // The 4 s equal the two limits set above taken together, 1 s to connect and 3 s to
            // read. This text shows that the run's own bound ended the wait, not curl's silence
            // check.
            EXPECT_NE(o.error.find("no reply within 4 s"), std::string::npos) << o.error;
        }
        EXPECT_EQ(client->getPendingCount(), 0u);
        // Destroyed inside the loop so that the second pass starts with a fresh client. The drain
        // and the last check show that destroying it brings no second callback.
        HttpClient::destroyInstance();
        eng::MainThreadQueue::getInstance().drain();
        EXPECT_EQ(calls, 1) << trickle;
    }
}

// Headless runs: however long each reply takes, callbacks run at a fixed frame after their
// request, in the order the requests were sent.
TEST_F(HttpClientTest, LockstepRepliesRunAtAFixedFrameInSendingOrder) {
    HttpClient* client = HttpClient::getInstance();
    client->setLockstep(true, 2);
    std::vector<std::string> order;
    Outcome slow, fast;
    // Makes a callback that stores the body and also appends a name to order, so the sequence of
    // the calls can be compared with the sequence of sending.
    auto record = [&order](const char* name, Outcome& o) {
        return [&order, name, &o](HttpClient*, HttpResponse* response) {
            o.done = true;
            o.body = response->getResponseDataString();
            order.push_back(name);
        };
    };
    // The slow route sleeps 200 ms and the echo answers at once, so the replies would arrive in
    // the opposite order to the sending.
    HttpRequest first = request(HttpRequest::Type::GET, server.url("/slow"), "slow", slow);
    first.setResponseCallback(record("slow", slow));
    HttpRequest second = request(HttpRequest::Type::GET, server.url("/echo"), "fast", fast);
    second.setResponseCallback(record("fast", fast));
    client->send(std::move(first));
    client->send(std::move(second));
    // The loop has no pause, so frame 2 comes long before the 200 ms are over. Finding both
    // callbacks there means that deliverDue waited for the slow reply; frame 3 shows that neither
    // runs twice.
    for (int frame = 1; frame <= 3; ++frame) {
        client->deliverDue();
        eng::MainThreadQueue::getInstance().drain();
        // Due two frames after sending: nothing before, both (the slow one first) at frame 2.
        EXPECT_EQ(order.size(), frame < 2 ? 0u : 2u) << "frame " << frame;
    }
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], "slow");
    EXPECT_EQ(slow.body, "slow");
    EXPECT_EQ(client->getPendingCount(), 0u);
}
