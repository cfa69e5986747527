#pragma once
// Asynchronous HTTP client: requests run on one worker thread over libcurl's multi interface
// (many in flight, keep-alive connections reused, gzip/deflate replies decoded), and every
// completion is posted to the main-thread queue, so callbacks run on the game's thread.

#include <atomic>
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

    // Headless runs must repeat exactly, but a reply (even a refused connection) reaches the worker
    // after a varying time. In lockstep each reply is handed to the main-thread queue a fixed number
    // of frames after its request, in the order the requests were sent: deliverDue(), called once
    // a frame before the queue is drained, waits for the replies that are due. A reply not complete
    // within the connect and read time-outs together, counted from its sending, is handed over as
    // a failure ("no reply within N s") and its transfer ended.
    void setLockstep(bool on, int frames = 1);
    bool isLockstep() const { return lockstepFrames_ > 0; }
    void deliverDue();

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    HttpClient();
    ~HttpClient();
    // Posts the reply's callback to the main-thread queue.
    void handOver(std::shared_ptr<HttpResponse> response);

    struct Worker;
    std::unique_ptr<Worker> worker_;
    std::shared_ptr<bool> alive_;  // completions already queued check it: the client may be gone
    int connectTimeout_ = 30;      // seconds
    int readTimeout_ = 60;         // seconds
    size_t pending_ = 0;

    struct Lockstep;
    std::unique_ptr<Lockstep> lockstep_;
    std::atomic<int> lockstepFrames_{0};  // 0: replies are handed over as soon as they arrive
};

}  // namespace eng
