// The PK state check held against RapidJSON, the game's parser, with the game's own call.
#include <rapidjson/document.h>

#include <cmath>
#include <string_view>

#include "fuzz/FuzzTargets.h"
#include "service/rooms/PkState.h"

namespace fuzz {
namespace {

using rapidjson::Value;

std::string parseError(const rapidjson::Document& doc, const char* what) {
    return std::string(what) + ": RapidJSON error " + std::to_string(int(doc.GetParseError())) +
           " at offset " + std::to_string(doc.GetErrorOffset());
}

// What the game's reader needs of one relayed state, and the value rules of the relay.
std::string readLikeTheGame(const Value& s, const svc::PkState& head) {
    if (!s.IsObject()) return "not an object";
    if (s.MemberCount() != 15) return "member count " + std::to_string(s.MemberCount());
    for (const char* key : {"uid", "name", "roomId"})
        if (!s.HasMember(key) || !s[key].IsString()) return std::string(key) + " is no string";
    for (const char* key : {"playerId", "curSpeedScale", "len", "breakNum", "isInvincible", "status"})
        if (!s.HasMember(key) || !s[key].IsInt()) return std::string(key) + " is no int";
    for (const char* key : {"snakeScale", "dirX", "dirY"})
        if (!s.HasMember(key) || !s[key].IsNumber() || !std::isfinite(s[key].GetDouble()))
            return std::string(key) + " is no finite number";
    if (!s.HasMember("updateTime") || !s["updateTime"].IsUint()) return "updateTime is no unsigned int";

    const int len = s["len"].GetInt();
    if (len < 1 || len > svc::PkState::kMaxLen) return "len out of range";
    for (const char* key : {"status", "isInvincible"})
        if (s[key].GetInt() != 0 && s[key].GetInt() != 1) return std::string(key) + " not 0 or 1";
    const double dx = s["dirX"].GetDouble(), dy = s["dirY"].GetDouble();
    if (!(dx * dx + dy * dy >= 1e-6) || !std::isfinite(dx * dx + dy * dy))
        return "heading zero or not finite";
    if (head.dead != (s["status"].GetInt() == 1)) return "dead flag differs";
    if (std::string_view(s["uid"].GetString(), s["uid"].GetStringLength()) != head.uid) return "uid differs";
    if (std::string_view(s["roomId"].GetString(), s["roomId"].GetStringLength()) != head.roomId)
        return "roomId differs";

    const int limit[2] = {svc::PkState::kMapWidthPx, svc::PkState::kMapHeightPx};
    const char* lists[2] = {"posXList", "posYList"};
    for (int i = 0; i < 2; ++i) {
        if (!s.HasMember(lists[i]) || !s[lists[i]].IsArray()) return std::string(lists[i]) + " is no array";
        const auto& list = s[lists[i]];
        if (list.Size() < size_t(svc::PkState::kPointsPerSegment) * size_t(len)) return "too few points";
        for (const auto& point : list.GetArray()) {
            if (!point.IsInt()) return "a point is no int";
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
    if (!head) return {};
    // The game parses each reply whole, with its length, in RapidJSON's default mode.
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    if (doc.HasParseError()) return parseError(doc, "a passed state does not parse");
    if (auto wrong = readLikeTheGame(doc, *head); !wrong.empty()) return "a passed state: " + wrong;

    // The relay sends the state with the room's number in place of the sender's room id, in an
    // array with the other members' states.
    const size_t at = size_t(head->roomId.data() - text.data());
    std::string relayed =
        std::string(text.substr(0, at)) + "12" + std::string(text.substr(at + head->roomId.size()));
    std::string reply = "[" + relayed + "," + relayed + "]";
    doc.Parse(reply.data(), reply.size());
    if (doc.HasParseError()) return parseError(doc, "a relay reply does not parse");
    if (!doc.IsArray() || doc.Size() != 2) return "a relay reply is no array of two";
    auto relayedHead = svc::PkState::check(relayed);
    if (!relayedHead || relayedHead->roomId != "12") return "a relayed state fails the check";
    return {};
}

}  // namespace fuzz
