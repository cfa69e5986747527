#pragma once
// A piece of text that keeps what it points into alive: a stored PK state is a slice of the
// request body it came in, shared by every reply that carries it, so nothing is copied.

#include <memory>
#include <string>
#include <string_view>

namespace svc {

struct SharedText {
    std::shared_ptr<const std::string> owner;  // null for text in static storage
    std::string_view text;

    // The part of a shared string.
    static SharedText slice(std::shared_ptr<const std::string> owner, std::string_view text) {
        return SharedText{std::move(owner), text};
    }
    // Text that lives as long as the program (separators, constants).
    static SharedText fixed(std::string_view text) { return SharedText{nullptr, text}; }
    explicit operator bool() const { return !text.empty(); }
};

}  // namespace svc
