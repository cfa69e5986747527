#pragma once
// The game's form bodies: "key=value&key=value" exactly as written, without URL encoding. The
// state JSON follows "infoStr=" verbatim and may itself hold '&' and '=', so that key's value
// runs to the end of the body.

#include <boost/container/small_vector.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "service/SharedText.h"

namespace svc {

class FormBody {
public:
    // owner, when given, holds body: values can then be kept without copying them (share).
    static FormBody parse(std::string_view body, std::shared_ptr<const std::string> owner = nullptr);

    // The first value given for key, or none.
    std::optional<std::string_view> get(std::string_view key) const;
    // The value read as a whole decimal number (optional '-', digits only, in int range).
    std::optional<int> getInt(std::string_view key) const;
    // A value (a view into this form's body) as text that outlives the form.
    SharedText share(std::string_view value) const;

private:
    // The game's forms have a handful of fields: no allocation for them.
    boost::container::small_vector<std::pair<std::string_view, std::string_view>, 8> fields;
    std::shared_ptr<const std::string> owner;
};

}  // namespace svc
