#pragma once
// gzip for replies to clients that send "Accept-Encoding: gzip".

#include <optional>
#include <string>
#include <string_view>

namespace svc {

std::optional<std::string> gzipCompress(std::string_view data);
// True when an Accept-Encoding header value admits gzip (and does not refuse it with q=0).
bool acceptsGzip(std::string_view acceptEncoding);

}  // namespace svc
