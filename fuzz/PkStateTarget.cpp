// The PK state check held against RapidJSON, the game's parser: through the game's own call
// (wire::parseJson, bounded depth) and RapidJSON's plain default parse.
#include <rapidjson/document.h>

#include <cmath>
#include <string_view>

#include "fuzz/FuzzTargets.h"
#include "service/rooms/PkState.h"
#include "wire/JsonParse.h"

namespace fuzz {
namespace {

using rapidjson::Value;

// "" when text parses both ways into doc.
std::string parse(std::string_view text, rapidjson::Document& doc, const char* what) {
    // This parse fills doc for the caller; the plain one below only has to succeed and its result
    // is dropped.
    rapidjson::ParseResult game = wire::parseJson(text, doc);
    if (!game)
        return std::string(what) + ": the game's parse fails with error " + std::to_string(int(game.Code())) +
               " at offset " + std::to_string(game.Offset());
    rapidjson::Document plain;
    // The length is passed because a string_view need not end in a NUL.
    plain.Parse(text.data(), text.size());
    if (plain.HasParseError())
        return std::string(what) + ": RapidJSON's default parse fails with error " +
               std::to_string(int(plain.GetParseError())) + " at offset " +
               std::to_string(plain.GetErrorOffset());
    return {};
}

// What the game's reader needs of one relayed state, and the value rules of the relay.
std::string readLikeTheGame(const Value& s, const svc::PkState& head) {
    if (!s.IsObject()) return "not an object";
    // The 15 are 3 strings, 6 ints, 3 numbers, updateTime and 2 lists. RapidJSON keeps a repeated
    // key as a further member, so with each name required below, the exact count rules out both
    // extra and duplicate members.
    if (s.MemberCount() != 15) return "member count " + std::to_string(s.MemberCount());
    for (const char* key : {"uid", "name", "roomId"})
        if (!s.HasMember(key) || !s[key].IsString()) return std::string(key) + " is no string";
    for (const char* key : {"playerId", "curSpeedScale", "len", "breakNum", "isInvincible", "status"})
        if (!s.HasMember(key) || !s[key].IsInt()) return std::string(key) + " is no int";
    // IsNumber also takes integers, so a dirX written as 1 passes as well as 1.0.
    for (const char* key : {"snakeScale", "dirX", "dirY"})
        if (!s.HasMember(key) || !s[key].IsNumber() || !std::isfinite(s[key].GetDouble()))
            return std::string(key) + " is no finite number";
    if (!s.HasMember("updateTime") || !s["updateTime"].IsUint()) return "updateTime is no unsigned int";

    // The values are read only after the type checks above, because RapidJSON's getters assert on
    // a wrong type.
    const int len = s["len"].GetInt();
    if (len < 1 || len > svc::PkState::kMaxLen) return "len out of range";
    for (const char* key : {"status", "isInvincible"})
        if (s[key].GetInt() != 0 && s[key].GetInt() != 1) return std::string(key) + " not 0 or 1";
    if (s["curSpeedScale"].GetInt() != 1 && s["curSpeedScale"].GetInt() != 2)
        return "curSpeedScale not 1 or 2";
    if (s["breakNum"].GetInt() < 0) return "breakNum negative";
    if (!(s["snakeScale"].GetDouble() >= 0.1 && s["snakeScale"].GetDouble() <= 2))
        return "snakeScale out of range";
    const double dx = s["dirX"].GetDouble(), dy = s["dirY"].GetDouble();
    // The bound is on the squared length, so a heading must be at least 0.001 long. Two finite
    // parts can still overflow when squared (1e200 gives infinity), hence the second test.
    if (!(dx * dx + dy * dy >= 1e-6) || !std::isfinite(dx * dx + dy * dy))
        return "heading zero or not finite";
    if (head.dead != (s["status"].GetInt() == 1)) return "dead flag differs";
    // Built with the explicit length, so a NUL inside the string takes part in the comparison.
    if (std::string_view(s["uid"].GetString(), s["uid"].GetStringLength()) != head.uid) return "uid differs";
    if (std::string_view(s["roomId"].GetString(), s["roomId"].GetStringLength()) != head.roomId)
        return "roomId differs";

    const int limit[2] = {svc::PkState::kMapWidthPx, svc::PkState::kMapHeightPx};
    const char* lists[2] = {"posXList", "posYList"};
    for (int i = 0; i < 2; ++i) {
        if (!s.HasMember(lists[i]) || !s[lists[i]].IsArray()) return std::string(lists[i]) + " is no array";
        const auto& list = s[lists[i]];
        // The least number of points grows with the state's own len: a len of 3 needs three
        // segments' worth. The most is set by kMaxLen, so a list longer than its len needs still
        // passes.
        if (list.Size() < size_t(svc::PkState::kPointsPerSegment) * size_t(len)) return "too few points";
        if (list.Size() > size_t(svc::PkState::kPointsPerSegment) * svc::PkState::kMaxLen)
            return "too many points";
        for (const auto& point : list.GetArray()) {
            if (!point.IsInt()) return "a point is no int";
            // The margin applies at both ends, so points may lie slightly off the map; x is held
            // against the width and y against the height.
            if (point.GetInt() < -svc::PkState::kMapMarginPx ||
                point.GetInt() > limit[i] + svc::PkState::kMapMarginPx)
                return "a point lies far off the map";
        }
    }
    if (s["posXList"].Size() != s["posYList"].Size()) return "lists of unequal length";
    return {};
}

}  // namespace

std::string pkState(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto head = svc::PkState::check(text);
    // A refused state ends the run without a finding, so this target catches only states passed
    // wrongly, not good ones refused.
    if (!head) return {};
    rapidjson::Document doc;
    if (auto wrong = parse(text, doc, "a passed state"); !wrong.empty()) return wrong;
    // The head is compared with the parsed document too, so the check and RapidJSON must agree on
    // uid, roomId and the dead flag.
    if (auto wrong = readLikeTheGame(doc, *head); !wrong.empty()) return "a passed state: " + wrong;

    // The relay sends the state with the room's number in place of the sender's room id, in an
    // array with the other members' states.
    const size_t at = size_t(head->roomId.data() - text.data());
    // roomId must be a view into text for this offset to hold. Only the characters between the
    // quotes are swapped, so "abc" becomes "12" and the rest of the state stays byte for byte.
    std::string relayed =
        std::string(text.substr(0, at)) + "12" + std::string(text.substr(at + head->roomId.size()));
    // The same state twice stands in for two members, which also tests the comma between them.
    std::string reply = "[" + relayed + "," + relayed + "]";
    if (auto wrong = parse(reply, doc, "a relay reply"); !wrong.empty()) return wrong;
    if (!doc.IsArray() || doc.Size() != 2) return "a relay reply is no array of two";
    // The relayed state must pass the very check that the original passed, with the new room id
    // read back.
    auto relayedHead = svc::PkState::check(relayed);
    if (!relayedHead || relayedHead->roomId != "12") return "a relayed state fails the check";
    return {};
}

}  // namespace fuzz
