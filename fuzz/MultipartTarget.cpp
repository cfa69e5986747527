// The multipart reader: parts lie inside the body; names and file names are single lines.
#include <string_view>

#include "fuzz/FuzzTargets.h"
#include "service/http/Multipart.h"

namespace fuzz {

std::string multipart(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Without a line break the whole input becomes the content type and the body is empty; a '\r'
    // before the break stays in the type.
    const size_t line = input.find('\n');
    const std::string_view type = input.substr(0, line);
    const std::string_view body =
        line == std::string_view::npos ? std::string_view() : input.substr(line + 1);
    auto parts = svc::Multipart::parse(type, body);
    // Refusing the input is fine; only what the reader accepts is checked.
    if (!parts) return {};
    for (const auto& part : parts->all()) {
        if (!part.data.empty() && (part.data.data() < body.data() ||
                                   part.data.data() + part.data.size() > body.data() + body.size()))
            return "a part's data lie outside the body";
        for (const std::string* text : {&part.name, &part.filename})
            if (text->find_first_of("\r\n") != std::string::npos) return "a name holds a line break";
        // Only a null result is wrong: when two parts share a name, find may give the other one.
        if (parts->find(part.name) == nullptr) return "a part is not found by its own name";
    }
    return {};
}

}  // namespace fuzz
