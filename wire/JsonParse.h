#pragma once
// The one way to parse JSON text that comes from outside (service replies, relayed states, files):
// without recursion and with a bounded nesting depth, so no text can overflow the stack.

#include <rapidjson/document.h>

#include <string_view>

namespace wire {

// Deepest nesting of arrays and objects accepted. The game's own texts nest three deep at most
// (a board page, its rows, a row's prop list); anything far deeper is hostile.
constexpr unsigned kMaxJsonDepth = 64;

// Parses text whole into document. On failure (not JSON, trailing text, or nested deeper than
// kMaxJsonDepth) document is null and the result says why: a refused depth reads as
// kParseErrorTermination. Use it as a condition: `if (!wire::parseJson(text, doc)) ...`.
rapidjson::ParseResult parseJson(std::string_view text, rapidjson::Document& document);

}  // namespace wire
