/*
 * Splits a multipart/form-data body into named parts in one forward pass. Multipart::parse takes
 * the boundary from the content type through parameter(), then walks from delimiter to delimiter,
 * reading each part's name and filename with the same helper. A part that fails a check rejects
 * the whole body, so no partial list is returned. Part data is not copied, so the body must
 * outlive the result.
 */
#include "service/http/Multipart.h"

#include <cctype>

namespace svc {
namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    // The casts matter: tolower is undefined for a negative char.
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// The value of param (e.g. boundary, name) in a header value: token or quoted string.
std::optional<std::string> parameter(std::string_view header, std::string_view param) {
    size_t pos = 0;
    while ((pos = header.find(';', pos)) != std::string_view::npos) {
        ++pos;
        while (pos < header.size() && header[pos] == ' ') ++pos;
        std::string_view rest = header.substr(pos);
        // The '=' must follow the name directly, so a search for name passes over "filename=" and
        // "names="; the size check comes first to keep the index in range.
        if (!startsWithNoCase(rest, param) || rest.size() <= param.size() || rest[param.size()] != '=')
            continue;
        rest.remove_prefix(param.size() + 1);
        if (!rest.empty() && rest.front() == '"') {
            size_t close = rest.find('"', 1);
            if (close == std::string_view::npos) return std::nullopt;
            return std::string(rest.substr(1, close - 1));
        }
        return std::string(rest.substr(0, rest.find(';')));
    }
    return std::nullopt;
}

}  // namespace

std::optional<Multipart> Multipart::parse(std::string_view contentType, std::string_view body) {
    if (!startsWithNoCase(contentType, "multipart/form-data")) return std::nullopt;
    auto boundary = parameter(contentType, "boundary");
    if (!boundary || boundary->empty() || boundary->size() > 200) return std::nullopt;
    const std::string delimiter = "--" + *boundary;
    // With boundary X, a later part starts at "\r\n--X"; that line break belongs to the delimiter,
    // not to the data before it.
    const std::string separator = "\r\n" + delimiter;

    // The first delimiter opens the body (a preamble before it is allowed).
    size_t pos = body.rfind(delimiter, 0) == 0 ? 0 : body.find(separator);
    if (pos == std::string_view::npos) return std::nullopt;
    // Searching again from pos skips the line break when the separator matched.
    pos = body.find(delimiter, pos) + delimiter.size();

    Multipart result;
    // Each round starts with pos just past a delimiter: "--" there ends the body, a line break
    // opens another part.
    for (;;) {
        std::string_view rest = body.substr(pos);
        if (rest.rfind("--", 0) == 0) return result.parts.empty() ? std::nullopt : std::optional(result);
        if (rest.rfind("\r\n", 0) != 0) return std::nullopt;
        size_t headersEnd = body.find("\r\n\r\n", pos);
        if (headersEnd == std::string_view::npos) return std::nullopt;
        std::string_view headers = body.substr(pos + 2, headersEnd - pos - 2);
        size_t dataStart = headersEnd + 4;
        // An empty part finds the separator at dataStart itself and gets zero bytes.
        size_t dataEnd = body.find(separator, dataStart);
        if (dataEnd == std::string_view::npos) return std::nullopt;

        Part part;
        bool named = false;
        while (!headers.empty()) {
            size_t eol = headers.find("\r\n");
            std::string_view line = headers.substr(0, eol);
            // A line break inside a header line is no header (it would end up in a name).
            if (line.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
            if (startsWithNoCase(line, "content-disposition:")) {
                auto name = parameter(line, "name");
                if (!name) return std::nullopt;
                part.name = *name;
                part.filename = parameter(line, "filename").value_or("");
                named = true;
            }
            // The last header line has no line break left, as headersEnd stops before it.
            if (eol == std::string_view::npos) break;
            headers.remove_prefix(eol + 2);
        }
        if (!named) return std::nullopt;
        part.data = body.substr(dataStart, dataEnd - dataStart);
        result.parts.push_back(std::move(part));
        pos = dataEnd + separator.size();
    }
}

const Multipart::Part* Multipart::find(std::string_view name) const {
    // With duplicate names the first part wins; the pointer lasts only as long as this object's
    // parts.
    for (const auto& p : parts)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace svc
