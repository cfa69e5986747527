#pragma once
// gzip for replies to clients that send "Accept-Encoding: gzip".

#include <optional>
#include <string>
#include <string_view>

#include "service/http/Reply.h"

namespace svc {

std::optional<std::string> gzipCompress(std::string_view data);
// True when an Accept-Encoding header value admits gzip (and does not refuse it with q=0).
bool acceptsGzip(std::string_view acceptEncoding);
// Gzips a body of at least minBytes when the client takes it (replies in pieces go as they are).
void gzipWhenAsked(Reply& reply, std::string_view acceptEncoding, size_t minBytes);

}  // namespace svc
