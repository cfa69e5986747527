// The form body reader: values are views into the body, numbers match their text.
#include <string_view>

#include "fuzz/FuzzTargets.h"
#include "service/http/FormBody.h"

namespace fuzz {

std::string formBody(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    auto form = svc::FormBody::parse(body);
    for (const char* key : {"method", "uid", "infoStr", "startPos", "prizeId", "type", ""}) {
        auto value = form.get(key);
        // Missing and empty values are skipped: an empty view need not point into the body, so the
        // pointer checks below would mean nothing for it.
        if (!value || value->empty()) continue;
        if (value->data() < body.data() || value->data() + value->size() > body.data() + body.size())
            return std::string("value of ") + key + " lies outside the body";
        // The value of infoStr has to reach the last byte of the body, even past an '&' inside it.
        if (std::string_view(key) == "infoStr" && value->data() + value->size() != body.data() + body.size())
            return "infoStr does not run to the end of the body";
        auto number = form.getInt(key);
        if (!number) continue;
        // The text is reduced to bare digits before comparing: "-007" loses its sign and then two
        // zeros, leaving "7", which matches -7 negated. The last digit stays, so "000" becomes
        // "0".
        std::string_view digits = *value;
        bool negative = !digits.empty() && digits.front() == '-';
        if (negative) digits.remove_prefix(1);
        while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
        // Widened before negating, since the lowest int has no positive counterpart in int.
        const std::string expected = std::to_string(negative ? -static_cast<long long>(*number) : *number);
        if (std::string(digits) != (expected.front() == '-' ? expected.substr(1) : expected))
            return std::string("number of ") + key + " does not match its text";
        auto shared = form.share(*value);
        if (shared.text != *value) return "a shared value differs";
    }
    return {};
}

}  // namespace fuzz
