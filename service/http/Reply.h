#pragma once
// What a handler answers: status, body, its content type and an optional disposition header.

#include <memory>
#include <string>
#include <vector>

namespace svc {

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
    std::string disposition;  // "Content-Disposition" value; empty: none
    // When not empty, the body is these pieces one after the other (body itself stays empty);
    // such replies go out as they are, never gzipped.
    std::vector<std::shared_ptr<const std::string>> pieces;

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
    static Reply bytes(std::string body, std::string contentType) {
        Reply r;
        r.body = std::move(body);
        r.contentType = std::move(contentType);
        return r;
    }
    // The contract's "nothing to return".
    static Reply none(int status = 200) { return text("-1", status); }
};

}  // namespace svc
