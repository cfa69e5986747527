#pragma once
// The game's form bodies: "key=value&key=value" exactly as written, without URL encoding. The
// state JSON follows "infoStr=" verbatim and may itself hold '&' and '=', so that key's value
// runs to the end of the body.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace svc {

class FormBody {
public:
    static FormBody parse(std::string_view body);

    // The first value given for key, or none.
    std::optional<std::string_view> get(std::string_view key) const;
    // The value read as a whole decimal number (optional '-', digits only, in int range).
    std::optional<int> getInt(std::string_view key) const;

private:
    std::vector<std::pair<std::string_view, std::string_view>> fields;
};

}  // namespace svc
