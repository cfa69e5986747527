#pragma once
// The connections of one listening address: the listener accepts them and serves each with a
// session, which reads a request head, answers "Expect: 100-continue", reads the body within the
// path's limit, hands it to the request handler and writes the reply, and repeats while kept
// alive. Requests for storage, uploads and archives are answered on a storage worker, never on
// the I/O threads that relay PK states. Only the server's own .cpp files include this; the socket
// and session types live in Session.cpp, and the server's I/O context and worker pool pass
// through here as declared names only, so Asio and Beast stay in the .cpp files.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace boost::asio {
class io_context;
class thread_pool;
}  // namespace boost::asio

namespace svc {

class Metrics;
class RequestHandler;
struct Settings;

// What the sessions of one listener share. It outlives the I/O context: sessions still queued
// in the context when it goes count themselves out of it.
struct SessionHost {
    const Settings& settings;
    RequestHandler& handler;
    boost::asio::thread_pool& workers;  // storage, uploads, archives
    std::atomic<int> open{0};           // sessions alive
    Metrics* metrics = nullptr;         // counts every request answered; none: not counted
    bool metricsOnly = false;           // the metrics address: GET /metrics and nothing else
};

class Listener {
public:
    // logName tells this address's lines in the log apart ("" for the public address).
    Listener(boost::asio::io_context& io, SessionHost& host, std::string logName);
    ~Listener();

    bool listen(const std::string& address, uint16_t port, std::string& error);
    uint16_t port() const;
    // Accepts from now on, one session per connection. Beyond maxConnections (0: no limit) a
    // connection is answered 503 at once; a limited listener also keeps a descriptor spare so
    // that, out of descriptors, clients still hear "busy" instead of hanging in the backlog. A
    // failed accept is retried shortly and logged once per interval.
    void accept(int maxConnections);

private:
    struct Loop;
    std::unique_ptr<Loop> loop;
};

}  // namespace svc
