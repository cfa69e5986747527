#pragma once
// Routes a request by path (form posts, head uploads, account uploads) and by "method=".

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "service/api/Context.h"
#include "service/http/Reply.h"
#include "service/http/RequestHandler.h"

namespace svc {

class HeadArchive;

class Api : public RequestHandler {
public:
    static constexpr std::string_view kFormPath = "/VurezIvered/SnakeService";
    static constexpr std::string_view kHeadPath = "/VurezIvered/PicService";
    static constexpr std::string_view kAccountPath = "/VurezIvered/UserEncrypt";
    // GET only: the load balancer's check on the listen address, the operator's counters on
    // the metrics address alone.
    static constexpr std::string_view kHealthPath = "/health";
    static constexpr std::string_view kMetricsPath = "/metrics";

    explicit Api(Context ctx);
    ~Api() override;

    // POST requests only; the server has already applied the size limits (bodyLimit).
    // Handlers may keep parts of body (PK states) beyond the request.
    Reply handle(std::string_view path, std::string_view contentType,
                 std::shared_ptr<const std::string> body) override;

    // Answers at once what needs only memory (the PK relay and seating, the reachability
    // check, a form without a method); none for a request that belongs on a storage worker
    // (handle() then answers it there): the threads that relay states never wait on storage.
    // acceptsGzip: the client takes gzip, and the relay goes out packed.
    std::optional<Reply> handleQuick(std::string_view path, const std::shared_ptr<const std::string>& body,
                                     bool acceptsGzip) override;

    // The counters as Prometheus text (memory only: answered on the I/O thread).
    Reply metrics() override;

    // The largest body accepted for path: forms and uploads have their own limits.
    size_t bodyLimit(std::string_view path) const override;
    static bool knownPath(std::string_view path);

    std::string_view healthPath() const override { return kHealthPath; }
    std::string_view metricsPath() const override { return kMetricsPath; }
    bool takesPost(std::string_view path) const override { return knownPath(path); }

private:
    Reply route(std::string_view path, std::string_view contentType, std::shared_ptr<const std::string> body);

    Context ctx;
    std::unique_ptr<HeadArchive> ownArchive;
};

}  // namespace svc
