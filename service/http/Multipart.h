#pragma once
// multipart/form-data bodies (RFC 7578) as the game writes its uploads: a boundary from the
// content type, parts with a Content-Disposition name and, for files, a filename.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace svc {

class Multipart {
public:
    struct Part {
        std::string name;
        std::string filename;   // empty for a plain field
        std::string_view data;  // points into the parsed body
    };

    // None when the content type has no boundary or the body is not well formed.
    static std::optional<Multipart> parse(std::string_view contentType, std::string_view body);

    const Part* find(std::string_view name) const;
    const std::vector<Part>& all() const { return parts; }

private:
    std::vector<Part> parts;
};

}  // namespace svc
