#pragma once
// What the HTTP server serves: it asks here which paths exist and how large their bodies may be,
// reads each request within those limits and hands the whole request over. The Api implements
// it; the server knows nothing of methods, storage or rooms.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "service/http/Reply.h"

namespace svc {

class RequestHandler {
public:
    virtual ~RequestHandler() = default;

    // Answered to GET and HEAD: the load balancer's check on the listen address, the operator's
    // counters on the metrics address alone.
    virtual std::string_view healthPath() const = 0;
    virtual std::string_view metricsPath() const = 0;
    // The paths that take POST, and the largest body each accepts.
    virtual bool takesPost(std::string_view path) const = 0;
    virtual size_t bodyLimit(std::string_view path) const = 0;

    // Answers at once what needs only memory; none for a request that belongs on a storage
    // worker (handle() then answers it there), so the I/O threads never wait on storage.
    // acceptsGzip: the client takes gzip.
    virtual std::optional<Reply> handleQuick(std::string_view path,
                                             const std::shared_ptr<const std::string>& body,
                                             bool acceptsGzip) = 0;
    // Answers on a storage worker; the body may be kept beyond the request.
    virtual Reply handle(std::string_view path, std::string_view contentType,
                         std::shared_ptr<const std::string> body) = 0;
    // The metrics address's one reply (memory only: answered on the I/O thread).
    virtual Reply metrics() = 0;
};

}  // namespace svc
