/*
 * Splits a form body into key and value views in one pass from the left, then answers lookups by a
 * linear search, so the first of duplicate keys wins. The views point into the body, which must
 * stay alive while the form is read.
 */
#include "service/http/FormBody.h"

#include <climits>

namespace svc {

FormBody FormBody::parse(std::string_view body, std::shared_ptr<const std::string> owner) {
    FormBody form;
    form.owner = std::move(owner);
    while (!body.empty()) {
        size_t eq = body.find('=');
        size_t amp = body.find('&');
        // In "a&b=1" the '&' at 1 comes before the '=' at 3, so "a" gets an empty value and "b=1"
        // is left for the next round.
        if (eq == std::string_view::npos || (amp != std::string_view::npos && amp < eq)) {
            // A piece without '=': a key with an empty value.
            std::string_view key = body.substr(0, amp);
            form.fields.emplace_back(key, std::string_view());
            if (amp == std::string_view::npos) break;
            body.remove_prefix(amp + 1);
            continue;
        }
        std::string_view key = body.substr(0, eq);
        body.remove_prefix(eq + 1);
        // Fields sent after infoStr become part of its value, so they have to come before it.
        if (key == "infoStr") {
            form.fields.emplace_back(key, body);
            break;
        }
        size_t end = body.find('&');
        form.fields.emplace_back(key, body.substr(0, end));
        if (end == std::string_view::npos) break;
        body.remove_prefix(end + 1);
    }
    return form;
}

std::optional<std::string_view> FormBody::get(std::string_view key) const {
    for (const auto& [k, v] : fields)
        if (k == key) return v;
    return std::nullopt;
}

SharedText FormBody::share(std::string_view value) const {
    if (owner) return SharedText::slice(owner, value);
    auto copy = std::make_shared<const std::string>(value);
    return SharedText::slice(copy, *copy);
}

std::optional<int> FormBody::getInt(std::string_view key) const {
    auto text = get(key);
    // Eleven characters are enough for "-2147483648" and keep the sum below far from overflowing
    // long long; "2147483648" passes the loop and is refused by the range check.
    if (!text || text->empty() || text->size() > 11) return std::nullopt;
    std::string_view digits = *text;
    bool negative = digits.front() == '-';
    if (negative) digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    long long value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return int(value);
}

}  // namespace svc
