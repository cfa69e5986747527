// HttpClient: the worker thread that drives libcurl's multi handle, and the hand-over of each
// finished transfer to the main-thread queue.

#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

namespace eng {
namespace {

// A reply body larger than this is refused rather than exhausting memory.
constexpr size_t kMaxReplyBytes = 64u * 1024u * 1024u;
constexpr long kMaxRedirects = 5;
constexpr int kIdleWaitMs = 1000;  // the worker wakes at least this often

HttpClient* gInstance = nullptr;

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// One request on its way: the curl handle and everything it points into.
struct Transfer {
    std::shared_ptr<HttpResponse> response;
    int connectTimeout = 30;  // seconds
    int readTimeout = 60;     // seconds without a byte moving
    std::unique_ptr<CURL, EasyDeleter> easy;
    std::unique_ptr<curl_slist, SlistDeleter> headers;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    auto& body = transfer->response->responseData();
    if (body.size() + bytes > kMaxReplyBytes) {
        transfer->tooLarge = true;
        return 0;  // makes curl abort the transfer
    }
    body.insert(body.end(), data, data + bytes);
    return bytes;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    std::string& header = transfer->response->responseHeader();
    // After a redirect only the final reply's headers are kept.
    if (bytes >= 5 && std::string(data, 5) == "HTTP/") header.clear();
    if (header.size() + bytes <= kMaxReplyBytes) header.append(data, bytes);
    return bytes;
}

const std::string& noProxyList() {
    static const std::string list = [] {
        std::string hosts = "localhost,127.0.0.1,::1";
        for (const char* name : {"no_proxy", "NO_PROXY"}) {
            const char* extra = std::getenv(name);
            if (extra && *extra) return hosts + "," + extra;
        }
        return hosts;
    }();
    return list;
}

bool setUp(Transfer& t) {
    t.easy.reset(curl_easy_init());
    if (!t.easy) return false;
    CURL* e = t.easy.get();
    const HttpRequest& request = t.response->getHttpRequest();
    curl_easy_setopt(e, CURLOPT_URL, request.getUrl().c_str());
    // Addresses may come from outside (head picture links): never file:// or other schemes.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // The local service and test servers are never reached through a proxy from the environment.
    curl_easy_setopt(e, CURLOPT_NOPROXY, noProxyList().c_str());
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);         // signals and threads do not mix
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // every encoding curl can decode
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, static_cast<long>(t.connectTimeout));
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(t.readTimeout));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);

    curl_slist* list = nullptr;
    for (const auto& line : request.getHeaders()) list = curl_slist_append(list, line.c_str());
    // Uploads go straight out: waiting for "100 Continue" would stall each one for a second.
    list = curl_slist_append(list, "Expect:");
    t.headers.reset(list);
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, list);

    if (request.getRequestType() == HttpRequest::Type::POST) {
        const auto& body = request.getRequestData();
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, body.empty() ? "" : body.data());
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    return true;
}

void finish(Transfer& t, CURLcode result) {
    HttpResponse& response = *t.response;
    long code = 0;
    if (t.easy) curl_easy_getinfo(t.easy.get(), CURLINFO_RESPONSE_CODE, &code);
    response.setResponseCode(code);
    if (result != CURLE_OK) {
        std::string error = t.tooLarge ? "reply larger than the client accepts"
                                       : (t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(result));
        response.setErrorBuffer(error);
        response.setSucceed(false);
    } else if (code < 200 || code > 299) {
        response.setErrorBuffer("HTTP status " + std::to_string(code));
        response.setSucceed(false);
    } else {
        response.setSucceed(true);
    }
}

}  // namespace

// ---- worker thread

struct HttpClient::Worker {
    using Deliver = std::function<void(std::shared_ptr<HttpResponse>)>;

    explicit Worker(Deliver deliverFn) : deliver(std::move(deliverFn)) {
        multi = curl_multi_init();
        thread = std::thread([this] { run(); });
    }

    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        curl_multi_wakeup(multi);
        thread.join();
        curl_multi_cleanup(multi);
    }

    void add(std::unique_ptr<Transfer> transfer) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            incoming.push_back(std::move(transfer));
        }
        curl_multi_wakeup(multi);
    }

    // Ends the transfer of `response` now; it is still delivered (as a failure) unless it has
    // already finished.
    void cancel(const HttpResponse* response) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            cancelling.push_back(response);
        }
        curl_multi_wakeup(multi);
    }

    void run() {
        std::map<CURL*, std::unique_ptr<Transfer>> active;
        std::vector<std::unique_ptr<Transfer>> taken;
        std::vector<const HttpResponse*> ending;
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stopping) break;
                taken.swap(incoming);
                ending.swap(cancelling);
            }
            for (auto& t : taken) start(std::move(t), active);
            taken.clear();
            for (const HttpResponse* response : ending) end(response, active);
            ending.clear();

            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                auto it = active.find(msg->easy_handle);
                if (it == active.end()) continue;
                std::unique_ptr<Transfer> t = std::move(it->second);
                active.erase(it);
                finish(*t, msg->data.result);
                curl_multi_remove_handle(multi, t->easy.get());
                deliver(t->response);
            }
            curl_multi_poll(multi, nullptr, 0, kIdleWaitMs, nullptr);
        }
        for (auto& [easy, t] : active) curl_multi_remove_handle(multi, easy);
    }

    void start(std::unique_ptr<Transfer> t, std::map<CURL*, std::unique_ptr<Transfer>>& active) {
        if (!setUp(*t) || curl_multi_add_handle(multi, t->easy.get()) != CURLM_OK) {
            t->response->setErrorBuffer("could not start the transfer");
            deliver(t->response);
            return;
        }
        CURL* easy = t->easy.get();
        active[easy] = std::move(t);
    }

    void end(const HttpResponse* response, std::map<CURL*, std::unique_ptr<Transfer>>& active) {
        for (auto it = active.begin(); it != active.end(); ++it) {
            if (it->second->response.get() != response) continue;
            std::unique_ptr<Transfer> t = std::move(it->second);
            active.erase(it);
            curl_multi_remove_handle(multi, t->easy.get());
            t->response->setErrorBuffer("transfer cancelled");
            t->response->setSucceed(false);
            deliver(t->response);
            return;
        }
    }

    Deliver deliver;
    CURLM* multi = nullptr;
    std::mutex mutex;
    bool stopping = false;
    std::vector<std::unique_ptr<Transfer>> incoming;
    std::vector<const HttpResponse*> cancelling;
    std::thread thread;  // last: starts once everything above exists
};

// ---- main thread

HttpClient* HttpClient::getInstance() {
    if (!gInstance) gInstance = new HttpClient();
    return gInstance;
}

void HttpClient::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

// Replies the worker finished, waiting for their frame (lockstep only).
struct HttpClient::Lockstep {
    struct Due {
        const HttpResponse* response;
        long frame;
        std::chrono::steady_clock::time_point deadline;  // the client's time-outs after sending
        int timeoutSeconds;
    };
    std::mutex mutex;
    std::condition_variable arrived;
    std::map<const HttpResponse*, std::shared_ptr<HttpResponse>> finished;  // guarded by mutex
    // Replies already handed over as timed out: dropped when the worker delivers them.
    std::set<const HttpResponse*> abandoned;  // guarded by mutex
    std::deque<Due> due;                      // main thread only, in sending order
    long frame = 0;                           // main thread only: deliverDue calls so far
};

HttpClient::HttpClient() : alive_(std::make_shared<bool>(true)), lockstep_(std::make_unique<Lockstep>()) {
    initCurlOnce();
    Lockstep* lockstep = lockstep_.get();
    worker_ = std::make_unique<Worker>([this, lockstep](std::shared_ptr<HttpResponse> response) {
        // Worker thread: only hand over; the callback itself runs on the main thread.
        if (lockstepFrames_ > 0) {
            std::lock_guard<std::mutex> lock(lockstep->mutex);
            if (lockstep->abandoned.erase(response.get()) != 0) return;
            lockstep->finished[response.get()] = std::move(response);
            lockstep->arrived.notify_all();
        } else {
            handOver(std::move(response));
        }
    });
}

HttpClient::~HttpClient() {
    *alive_ = false;
    worker_.reset();
}

void HttpClient::handOver(std::shared_ptr<HttpResponse> response) {
    std::weak_ptr<bool> alive = alive_;
    MainThreadQueue::getInstance().post([this, alive, response] {
        auto token = alive.lock();
        if (!token || !*token) return;
        --pending_;
        const auto& callback = response->getHttpRequest().getResponseCallback();
        if (callback) callback(this, response.get());
    });
}

void HttpClient::send(HttpRequest request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->response = std::make_shared<HttpResponse>(std::move(request));
    transfer->connectTimeout = connectTimeout_;
    transfer->readTimeout = readTimeout_;
    ++pending_;
    if (lockstepFrames_ > 0) {
        const int seconds = std::max(1, std::max(connectTimeout_, 0) + std::max(readTimeout_, 0));
        lockstep_->due.push_back({transfer->response.get(), lockstep_->frame + lockstepFrames_,
                                  std::chrono::steady_clock::now() + std::chrono::seconds(seconds), seconds});
    }
    worker_->add(std::move(transfer));
}

void HttpClient::setLockstep(bool on, int frames) {
    // Switched only while nothing is in flight, so no reply is handed over both ways.
    if (pending_ != 0) {
        log("http: lockstep not changed while %zu requests are in flight", pending_);
        return;
    }
    lockstepFrames_ = on ? std::max(frames, 1) : 0;
}

void HttpClient::deliverDue() {
    if (lockstepFrames_ <= 0) return;
    Lockstep& ls = *lockstep_;
    ++ls.frame;
    while (!ls.due.empty() && ls.due.front().frame <= ls.frame) {
        const Lockstep::Due due = ls.due.front();
        ls.due.pop_front();
        const HttpResponse* key = due.response;
        std::shared_ptr<HttpResponse> response;
        bool timedOut = false;
        {
            // curl's time-outs watch for silence only: a reply that trickles in could hold the
            // run for ever. Past the client's time-outs the request fails instead.
            std::unique_lock<std::mutex> lock(ls.mutex);
            if (ls.arrived.wait_until(lock, due.deadline, [&] { return ls.finished.count(key) != 0; })) {
                response = std::move(ls.finished[key]);
                ls.finished.erase(key);
            } else {
                // Still the worker's (it cannot deliver while the lock is held): copy the request.
                response = std::make_shared<HttpResponse>(key->getHttpRequest());
                response->setErrorBuffer("no reply within " + std::to_string(due.timeoutSeconds) + " s");
                ls.abandoned.insert(key);
                timedOut = true;
            }
        }
        if (timedOut) worker_->cancel(key);
        handOver(std::move(response));
    }
}

void HttpClient::setTimeoutForConnect(int seconds) {
    connectTimeout_ = seconds;
}
int HttpClient::getTimeoutForConnect() const {
    return connectTimeout_;
}
void HttpClient::setTimeoutForRead(int seconds) {
    readTimeout_ = seconds;
}
int HttpClient::getTimeoutForRead() const {
    return readTimeout_;
}
size_t HttpClient::getPendingCount() const {
    return pending_;
}

}  // namespace eng
