// The bounded-depth reader every outside JSON text goes through: hostile nesting is refused
// without touching the stack, ordinary texts read as RapidJSON reads them.

#include <gtest/gtest.h>

#include <string>

#include "wire/JsonParse.h"

namespace {

// A depth of 3 gives "[[[]]]", so the innermost array is empty and still counts as a level.
std::string nestedArrays(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// A depth of 2 gives {"a":{"a":1}}. The number in the middle adds no level, so depth counts the
// objects alone.
std::string nestedObjects(size_t depth) {
    std::string text;
    for (size_t i = 0; i < depth; ++i) text += "{\"a\":";
    return text + "1" + std::string(depth, '}');
}

// A count of 3 gives "[[],[],[]]", which is two levels deep whatever the count. It catches a depth
// counter that goes up on every opening bracket but not down on the closing one.
std::string siblingArrays(size_t count) {
    std::string text = "[";
    for (size_t i = 0; i < count; ++i) text += i ? ",[]" : "[]";
    return text + "]";
}

// The limit is inclusive: exactly kMaxJsonDepth levels parse and one more is refused, for arrays
// and objects alike.
TEST(JsonParse, NestingUpToTheLimitReadsAndDeeperIsRefused) {
    struct Case {
        std::string text;
        bool parses;
    };
    const Case cases[] = {
        {nestedArrays(wire::kMaxJsonDepth), true},
        {nestedObjects(wire::kMaxJsonDepth), true},
        {nestedArrays(wire::kMaxJsonDepth + 1), false},
        {nestedObjects(wire::kMaxJsonDepth + 1), false},
        // Deep enough to overflow a recursive parser's stack many times over.
        {std::string(200000, '['), false},
        {nestedArrays(200000), false},
        {nestedObjects(200000), false},
        {siblingArrays(100000), true},  // many siblings are not depth
    };
    for (const Case& c : cases) {
        // A new document for each case keeps one result from hiding the next.
        rapidjson::Document document;
        const bool parses = static_cast<bool>(wire::parseJson(c.text, document));
        // Only the first 40 characters are printed, since some of these texts run to hundreds of
        // thousands.
        EXPECT_EQ(parses, c.parses) << c.text.substr(0, 40) << "… (" << c.text.size() << " chars)";
        if (!parses) {
            // A refused text must not leave the part read so far in the document.
            EXPECT_TRUE(document.IsNull());
        }
    }
}

// Each refusal follows a successful parse into the same document, so a parser that returned early
// without clearing it would still show the old object here.
TEST(JsonParse, RefusalsSayWhyAndLeaveAReusedDocumentNull) {
    struct Case {
        const char* text;
        rapidjson::ParseErrorCode code;
    };
    // "[1," ends where a value is due. "not json" starts like null and fails at its second letter,
    // so it also counts as an invalid value.
    const Case cases[] = {
        {"", rapidjson::kParseErrorDocumentEmpty},
        {"{\"a\":1} x", rapidjson::kParseErrorDocumentRootNotSingular},
        {"[1,", rapidjson::kParseErrorValueInvalid},
        {"not json", rapidjson::kParseErrorValueInvalid},
    };
    rapidjson::Document document;
    for (const Case& c : cases) {
        // ASSERT stops the test here, because the null check below proves nothing unless the
        // document held an object first.
        ASSERT_TRUE(wire::parseJson("{\"kept\":[1,2]}", document));
        ASSERT_TRUE(document.IsObject());
        const rapidjson::ParseResult result = wire::parseJson(c.text, document);
        EXPECT_EQ(result.Code(), c.code) << c.text;
        EXPECT_TRUE(document.IsNull()) << c.text;
    }
    // kParseErrorTermination is what RapidJSON reports when a handler stops the parse, which tells
    // a depth refusal from a syntax error. It holds only while kMaxJsonDepth is below 100;
    // otherwise the unclosed text would fail for its missing end.
    EXPECT_EQ(wire::parseJson(std::string(100, '['), document).Code(), rapidjson::kParseErrorTermination);
}

TEST(JsonParse, ReadsWholeTextsWithEmbeddedZeroBytes) {
    const std::string text("{\"name\":\"a\\u0000b\",\"list\":[1,2.5,true,null]}");
    rapidjson::Document document;
    ASSERT_TRUE(wire::parseJson(text, document));
    // The escape decodes to a zero byte inside the name, so the length must be passed along.
    // Building the string from the pointer alone would stop after "a".
    EXPECT_EQ(std::string(document["name"].GetString(), document["name"].GetStringLength()),
              std::string("a\0b", 3));
    EXPECT_EQ(document["list"].Size(), 4u);
}

}  // namespace
