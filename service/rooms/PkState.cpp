#include "service/rooms/PkState.h"

#include <rapidjson/document.h>

namespace svc {
namespace {

enum class Kind { STRING, INT, NUMBER, UINT, INT_LIST };

struct Member {
    const char* key;
    Kind kind;
};

const Member kMembers[] = {
    {"uid", Kind::STRING},        {"name", Kind::STRING},       {"roomId", Kind::STRING},
    {"playerId", Kind::INT},      {"curSpeedScale", Kind::INT}, {"len", Kind::INT},
    {"breakNum", Kind::INT},      {"snakeScale", Kind::NUMBER}, {"isInvincible", Kind::INT},
    {"status", Kind::INT},        {"dirX", Kind::NUMBER},       {"dirY", Kind::NUMBER},
    {"posXList", Kind::INT_LIST}, {"posYList", Kind::INT_LIST}, {"updateTime", Kind::UINT},
};

bool hasKind(const rapidjson::Value& v, Kind kind) {
    switch (kind) {
        case Kind::STRING:
            return v.IsString();
        case Kind::INT:
            return v.IsInt();
        case Kind::NUMBER:
            return v.IsNumber();
        case Kind::UINT:
            return v.IsUint();
        case Kind::INT_LIST:
            if (!v.IsArray()) return false;
            for (const auto& e : v.GetArray())
                if (!e.IsInt()) return false;
            return true;
    }
    return false;
}

}  // namespace

std::optional<PkState> PkState::check(std::string_view text) {
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return std::nullopt;
    for (const auto& m : kMembers) {
        auto it = doc.FindMember(m.key);
        if (it == doc.MemberEnd() || !hasKind(it->value, m.kind)) return std::nullopt;
    }
    if (doc["posXList"].Size() != doc["posYList"].Size()) return std::nullopt;
    PkState state;
    state.uid.assign(doc["uid"].GetString(), doc["uid"].GetStringLength());
    state.roomId.assign(doc["roomId"].GetString(), doc["roomId"].GetStringLength());
    state.dead = doc["status"].GetInt() == 1;
    return state;
}

}  // namespace svc
