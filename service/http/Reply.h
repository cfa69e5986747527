#pragma once
// What a handler answers: status, body, its content type and an optional disposition header.

#include <string>
#include <string_view>
#include <vector>

#include "service/SharedText.h"

namespace svc {

struct Reply {
    int status = 200;
    std::string body;
    std::string_view contentType = "text/plain; charset=utf-8";  // always a literal
    std::string disposition;                                     // "Content-Disposition" value; empty: none
    // When not empty, the body is these pieces one after the other (body itself stays empty);
    // such replies go out as they are (already packed when contentEncoding says so).
    std::vector<SharedText> pieces;
    // Set when the body is packed for the client (gzipWhenAsked, a packed relay): "gzip", or empty.
    std::string_view contentEncoding;
    bool variesByEncoding = false;  // what was sent depends on the request's Accept-Encoding
    std::string_view allow = "POST";  // the methods a 405 names (always a literal)

    static Reply text(std::string body, int status = 200) {
        Reply r;
        r.status = status;
        r.body = std::move(body);
        return r;
    }
    static Reply json(std::string body) {
        Reply r;
        r.body = std::move(body);
        r.contentType = "application/json";
        return r;
    }
    static Reply bytes(std::string body, std::string_view contentType) {
        Reply r;
        r.body = std::move(body);
        r.contentType = contentType;
        return r;
    }
    // The contract's "nothing to return".
    static Reply none(int status = 200) { return text("-1", status); }
};

}  // namespace svc
