#include "service/rooms/PkState.h"

#include <rapidjson/reader.h>

#include <climits>
#include <cstring>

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
constexpr int kMemberCount = int(sizeof kMembers / sizeof kMembers[0]);
constexpr int kUid = 0, kRoomId = 2, kStatus = 9, kPosX = 12, kPosY = 13;

// Checks the state while it is read, without building a document: a relay does this for every
// post of every player, so it should cost little more than one pass over the text.
class Checker : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Checker> {
public:
    PkState state;
    unsigned seen = 0;  // bit per member
    size_t listSize[2] = {0, 0};

    bool StartObject() { return depth++ == 0; }
    bool EndObject(rapidjson::SizeType) { return --depth == 0; }
    bool Key(const char* key, rapidjson::SizeType length, bool) {
        current = -1;
        for (int i = 0; i < kMemberCount; ++i)
            if (std::strlen(kMembers[i].key) == length && std::memcmp(kMembers[i].key, key, length) == 0)
                current = i;
        return current >= 0;  // members the game does not write are not relayed either
    }
    bool StartArray() {
        if (depth != 1 || inList || current < 0 || kMembers[current].kind != Kind::INT_LIST) return false;
        inList = true;
        return true;
    }
    bool EndArray(rapidjson::SizeType count) {
        inList = false;
        listSize[current == kPosX ? 0 : 1] = count;
        return took();
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        if (!atMember() || inList || kMembers[current].kind != Kind::STRING) return false;
        if (current == kUid) state.uid.assign(text, length);
        if (current == kRoomId) state.roomId.assign(text, length);
        return took();
    }
    bool Int(int v) { return integer(v); }
    bool Uint(unsigned v) {
        if (!atMember()) return false;
        if (!inList && kMembers[current].kind == Kind::UINT) return took();
        return v <= unsigned(INT_MAX) && integer(int(v));
    }
    bool Int64(int64_t) { return number(); }
    bool Uint64(uint64_t) { return number(); }
    bool Double(double) { return number(); }
    bool Default() { return false; }  // null, booleans

private:
    bool atMember() const { return depth == 1 && current >= 0; }
    bool integer(int v) {
        if (!atMember()) return false;
        if (inList) return true;
        Kind k = kMembers[current].kind;
        if (k == Kind::UINT) return v >= 0 && took();
        if (k != Kind::INT && k != Kind::NUMBER) return false;
        if (current == kStatus) state.dead = v == 1;
        return took();
    }
    // A number that is no int: only members of any number type take it.
    bool number() { return atMember() && !inList && kMembers[current].kind == Kind::NUMBER && took(); }
    bool took() {
        if (seen & (1u << current)) return false;  // a member given twice is ambiguous
        seen |= 1u << current;
        return true;
    }

    int depth = 0;
    int current = -1;
    bool inList = false;
};

}  // namespace

std::optional<PkState> PkState::check(std::string_view text) {
    Checker checker;
    rapidjson::Reader reader;
    rapidjson::MemoryStream stream(text.data(), text.size());
    if (reader.Parse(stream, checker).IsError()) return std::nullopt;
    if (checker.seen != (1u << kMemberCount) - 1 || checker.listSize[0] != checker.listSize[1])
        return std::nullopt;
    return std::move(checker.state);
}

}  // namespace svc
