#pragma once
// A small HTTP/1.1 server on 127.0.0.1 port 0 for the service client's tests: it records every
// request it receives and answers with whatever the test's responder returns.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct RecordedRequest {
    std::string method;
    std::string target;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

struct CannedReply {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

class LoopbackServer {
public:
    using Responder = std::function<CannedReply(const RecordedRequest&)>;

    explicit LoopbackServer(Responder responder = nullptr);
    ~LoopbackServer();

    int port() const { return port_; }
    std::string url() const;  // "http://127.0.0.1:PORT"

    void setResponder(Responder responder);
    std::vector<RecordedRequest> requests() const;
    size_t requestCount() const;

private:
    struct Impl;
    void serve();
    void serveConnection(std::shared_ptr<void> socket);

    std::unique_ptr<Impl> impl_;
    int port_ = 0;
    mutable std::mutex mutex_;
    Responder responder_;
    std::vector<RecordedRequest> requests_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    std::vector<std::thread> connections_;
};
