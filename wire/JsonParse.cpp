// Bounded-depth JSON parsing: RapidJSON's iterative reader feeding the document through a
// handler that refuses to open more than kMaxJsonDepth arrays and objects.

#include "wire/JsonParse.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace wire {

namespace {

// Forwards every event to the document; StartObject/StartArray past the limit stop the reader.
// A deep tree is refused (not only parsed without recursion) because code that walks a
// document, writes it out or destroys it with a freeing allocator still recurses.
class DepthLimitedHandler {
public:
    explicit DepthLimitedHandler(rapidjson::Document& document) : document_(document) {}

    bool Null() { return document_.Null(); }
    bool Bool(bool b) { return document_.Bool(b); }
    bool Int(int i) { return document_.Int(i); }
    bool Uint(unsigned u) { return document_.Uint(u); }
    bool Int64(int64_t i) { return document_.Int64(i); }
    bool Uint64(uint64_t u) { return document_.Uint64(u); }
    bool Double(double d) { return document_.Double(d); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy) {
        return document_.RawNumber(text, length, copy);
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy) {
        return document_.String(text, length, copy);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) {
        return document_.Key(text, length, copy);
    }
    bool StartObject() { return open() && document_.StartObject(); }
    bool EndObject(rapidjson::SizeType members) {
        --depth_;
        return document_.EndObject(members);
    }
    bool StartArray() { return open() && document_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --depth_;
        return document_.EndArray(elements);
    }

private:
    bool open() { return ++depth_ <= kMaxJsonDepth; }

    rapidjson::Document& document_;
    unsigned depth_ = 0;
};

}  // namespace

rapidjson::ParseResult parseJson(std::string_view text, rapidjson::Document& document) {
    rapidjson::ParseResult result;
    // Populate moves the one finished root into the document and clears its stack either way.
    auto generate = [&text, &result](rapidjson::Document& target) {
        rapidjson::MemoryStream bytes(text.data(), text.size());
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> input(bytes);
        rapidjson::Reader reader;
        DepthLimitedHandler handler(target);
        result = reader.Parse<rapidjson::kParseIterativeFlag>(input, handler);
        return !result.IsError();
    };
    document.SetNull();
    document.Populate(generate);
    if (result.IsError()) document.SetNull();
    return result;
}

}  // namespace wire
