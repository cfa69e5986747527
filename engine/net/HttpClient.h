#pragma once
// Asynchronous HTTP client: requests run on one worker thread over libcurl's multi interface
// (many in flight, keep-alive connections reused, gzip/deflate replies decoded), and every
// completion is posted to the main-thread queue, so callbacks run on the game's thread.

#include <memory>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace eng {

class HttpClient {
public:
    // Main thread only, like everything below.
    static HttpClient* getInstance();
    // Stops the worker; transfers still running are dropped and their callbacks never run.
    static void destroyInstance();

    // Queues the request and returns at once; its callback runs during a later main-thread drain,
    // exactly once, with a failed response when the transfer could not be completed.
    void send(HttpRequest request);

    // Seconds; apply to requests sent afterwards. Defaults: 30 s to connect, and a transfer that
    // moves no byte for 60 s is abandoned as timed out.
    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect() const;
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead() const;

    // Requests sent whose callback has not run yet.
    size_t getPendingCount() const;

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    HttpClient();
    ~HttpClient();

    struct Worker;
    std::unique_ptr<Worker> worker_;
    std::shared_ptr<bool> alive_;  // completions already queued check it: the client may be gone
    int connectTimeout_ = 30;      // seconds
    int readTimeout_ = 60;         // seconds
    size_t pending_ = 0;
};

}  // namespace eng
