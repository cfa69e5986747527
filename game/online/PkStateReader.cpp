// PkStateReader: type-checked reading of relayed states and the range checks a record passes
// before the world uses it.

#include "game/online/PkStateReader.h"

#include <rapidjson/document.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/TextLayout.h"
#include "wire/JsonParse.h"

namespace {

constexpr int kMaxKills = 1000000;
constexpr double kMaxHeading = 1e6;   // a unit vector as sent; far below the float range
constexpr float kMapMargin = 1000.0f;  // px outside the map still taken (a dying head pokes out)
// Works out to 2000 * 6 = 12000 entries per position list. The cast comes before the
// multiplication so that the product is a size_t, the type that getPoints compares the array size
// with.
constexpr size_t kMaxPoints =
    static_cast<size_t>(PkStateReader::kMaxLength) * PkStateReader::kPointsPerSegment;

using Object = rapidjson::Value;

// The object check at the top of readState has to come before this and the other getters, because
// FindMember may only be called on a JSON object. A missing or mistyped member leaves out
// untouched.
bool getString(const Object& o, const char* key, std::string& out) {
    auto m = o.FindMember(key);
    if (m == o.MemberEnd() || !m->value.IsString()) return false;
    out.assign(m->value.GetString(), m->value.GetStringLength());
    return true;
}

// IsInt holds only for numbers written as integers that fit 32 bits: 3 passes, while 3.0, "3" and
// 3000000000 are refused rather than converted.
bool getInt(const Object& o, const char* key, int& out) {
    auto m = o.FindMember(key);
    if (m == o.MemberEnd() || !m->value.IsInt()) return false;
    out = m->value.GetInt();
    return true;
}

// IsNumber also takes integers, so a heading of exactly 1 or 0 may arrive without a decimal point.
bool getDouble(const Object& o, const char* key, double& out) {
    auto m = o.FindMember(key);
    if (m == o.MemberEnd() || !m->value.IsNumber()) return false;
    out = m->value.GetDouble();
    return true;
}

bool getUint(const Object& o, const char* key, unsigned int& out) {
    auto m = o.FindMember(key);
    if (m == o.MemberEnd() || !m->value.IsUint()) return false;
    out = m->value.GetUint();
    return true;
}

// An integer list no longer than any snake needs.
bool getPoints(const Object& o, const char* key, std::vector<int>& out) {
    auto m = o.FindMember(key);
    // The size is tested before anything is copied, so an oversized list costs no memory here:
    // 12000 entries pass, 12001 are refused.
    if (m == o.MemberEnd() || !m->value.IsArray() || m->value.Size() > kMaxPoints) return false;
    out.clear();
    for (const auto& v : m->value.GetArray()) {
        // One bad entry refuses the whole list. The part already copied stays in out, which does
        // no harm because parseStates then removes the entire record.
        if (!v.IsInt()) return false;
        out.push_back(v.GetInt());
    }
    return true;
}

// The members in the order the state is written; the name of the first unusable one, or null.
const char* readState(const Object& o, UserInfo::InitRealSnakeInfo& r) {
    if (!o.IsObject()) return "not an object";
    // An empty uid is refused, whereas name and roomId may be empty strings.
    if (!getString(o, "uid", r.uid) || r.uid.empty()) return "uid";
    if (!getString(o, "name", r.name)) return "name";
    if (!getString(o, "roomId", r.roomId)) return "roomId";
    if (!getInt(o, "playerId", r.playerId)) return "playerId";
    if (!getInt(o, "curSpeedScale", r.curSpeedScale)) return "curSpeedScale";
    if (!getInt(o, "len", r.len)) return "len";
    if (!getInt(o, "breakNum", r.breakNum)) return "breakNum";
    if (!getDouble(o, "snakeScale", r.snakeScale)) return "snakeScale";
    if (!getInt(o, "isInvincible", r.isInvincible)) return "isInvincible";
    if (!getInt(o, "status", r.status)) return "status";
    if (!getDouble(o, "dirX", r.dirX)) return "dirX";
    if (!getDouble(o, "dirY", r.dirY)) return "dirY";
    if (!getPoints(o, "posXList", r.posXList)) return "posXList";
    if (!getPoints(o, "posYList", r.posYList)) return "posYList";
    if (!getUint(o, "updateTime", r.updateTime)) return "updateTime";
    return nullptr;
}

}  // namespace

// Builds each record directly in its slot at the end of out and takes it off again if a check
// fails, so what out held before the call stays. True only means that the reply was a list: an
// empty one, or one whose states were all dropped, also returns true.
bool PkStateReader::parseStates(const std::string& text, std::vector<UserInfo::InitRealSnakeInfo>& out) {
    rapidjson::Document document;
    const rapidjson::ParseResult result = wire::parseJson(text, document);
    if (!result) {
        eng::log("parse Json Error:receiveInfoBack--->%u\n", static_cast<unsigned>(result.Code()));
        return false;
    }
    if (!document.IsArray()) {
        eng::log("receiveInfo: reply is no list of states; dropped");
        return false;
    }
    size_t index = 0;
    for (const auto& element : document.GetArray()) {
        // Compares the old index and then advances it, so elements 0 to 63 are read and the 65th
        // ends the loop. Dropped states count towards the limit too, which bounds the work and the
        // log lines of one reply.
        if (index++ == kMaxStatesPerReply) {
            eng::log("receiveInfo: %u states in one reply; those after %zu dropped",
                     static_cast<unsigned>(document.Size()), kMaxStatesPerReply);
            break;
        }
        // The reference is valid only until out grows or this element is popped, so it must not be
        // kept beyond the current pass.
        UserInfo::InitRealSnakeInfo& record = out.emplace_back();
        const char* problem = readState(element, record);
        // The value checks run only on a completely read record, since they rely on every member
        // having been filled from the reply.
        if (!problem) problem = valueProblem(record);
        if (problem) {
            // index was already advanced by the limit test, so index - 1 is the element's position
            // in the reply.
            eng::log("receiveInfo: state %zu dropped (%s)", index - 1, problem);
            out.pop_back();
            continue;
        }
        cutName(record.name);
    }
    return true;
}

// The order of the checks matters: len is known to be positive before it is cast to size_t, where
// a negative value would become huge. Comparing the list sizes first lets one test of posXList
// cover both lists. With len 5, 30 points are enough and 29 are not; surplus points are accepted.
const char* PkStateReader::valueProblem(const UserInfo::InitRealSnakeInfo& r) {
    if (r.len < 1 || r.len > kMaxLength) return "len out of range";
    if (r.posXList.size() != r.posYList.size()) return "position lists differ in length";
    if (r.posXList.size() < static_cast<size_t>(r.len) * kPointsPerSegment) return "too few points for len";
    // The heading is turned into floats: it must fit them (NaN fails the comparison too).
    if (!(std::fabs(r.dirX) <= kMaxHeading && std::fabs(r.dirY) <= kMaxHeading)) return "heading too long";
    // Tested as floats because a tiny double can vanish there: 1e-30 squared is below the smallest
    // float and gives 0, so such a heading counts as zero although neither member is exactly 0.
    const float dx = static_cast<float>(r.dirX), dy = static_cast<float>(r.dirY);
    if (dx * dx + dy * dy == 0.0f) return "heading zero";
    if (r.isInvincible != 0 && r.isInvincible != 1) return "isInvincible not 0 or 1";
    if (r.status != 0 && r.status != 1) return "status not 0 or 1";
    if (r.curSpeedScale != 1 && r.curSpeedScale != 2) return "curSpeedScale not 1 or 2";
    if (!(r.snakeScale >= 0.1 && r.snakeScale <= 2.0)) return "snakeScale out of range";
    // Kills are counted up here: far below the int range.
    if (r.breakNum < 0 || r.breakNum > kMaxKills) return "breakNum out of range";
    return nullptr;
}

// Looks only at the first len * 6 points; surplus ones are not judged. The two size tests keep the
// loop inside both lists even for a record that has not passed valueProblem. On a map 3000 wide, x
// may run from -1000 to 4000, and 4001 is refused.
const char* PkStateReader::placementProblem(const UserInfo::InitRealSnakeInfo& r, eng::Size map) {
    const size_t n = static_cast<size_t>(r.len) * kPointsPerSegment;
    for (size_t i = 0; i < n && i < r.posXList.size() && i < r.posYList.size(); ++i) {
        const float x = static_cast<float>(r.posXList[i]), y = static_cast<float>(r.posYList[i]);
        if (x < -kMapMargin || y < -kMapMargin || x > map.width + kMapMargin || y > map.height + kMapMargin)
            return "points far outside the map";
    }
    return nullptr;
}

void PkStateReader::cutName(std::string& name, size_t maxCharacters) {
    name = eng::TextLayout::cutToCharacters(name, maxCharacters);
}
