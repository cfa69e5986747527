// Type-checked reading of the service replies: activity entries, accounts, board rows and the short
// plain-text answers.

#include "game/online/ReplyParser.h"

#include <rapidjson/document.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/base/Log.h"
#include "game/online/AccountCopy.h"
#include "wire/AccountRecord.h"
#include "wire/JsonParse.h"

namespace {

// Reads one member when it is there with the wanted type; logs and keeps the default otherwise.
bool readInt(const rapidjson::Value& object, const char* key, int& out, const char* what) {
    // The caller must have made sure that object is a JSON object before FindMember is used. On
    // failure out is not written, which is how a default set beforehand survives.
    auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsInt()) {
        eng::log("%s: member \"%s\" missing or not an integer", what, key);
        return false;
    }
    out = member->value.GetInt();
    return true;
}

bool readString(const rapidjson::Value& object, const char* key, std::string& out, const char* what) {
    auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsString()) {
        eng::log("%s: member \"%s\" missing or not a string", what, key);
        return false;
    }
    out.assign(member->value.GetString(), member->value.GetStringLength());
    return true;
}

// Parses text whole with a bounded depth; logs the parser's error code in the game's own format.
// A refused text leaves the document null, which every reader below takes as "does not parse".
void parseLogged(rapidjson::Document& document, const std::string& text, const char* logName) {
    const rapidjson::ParseResult result = wire::parseJson(text, document);
    if (!result) eng::log("parse Json Error:%s--->%u\n", logName, static_cast<unsigned>(result.Code()));
}

}  // namespace

bool ReplyParser::parseActivityList(const std::string& text, std::vector<UserInfo::PrizeInfo>& out) {
    rapidjson::Document document;
    parseLogged(document, text, "activityInfoBack");
    // Covers a failed parse as well as valid JSON of another shape, because a refused text leaves
    // a null document. An empty array returns true with nothing appended.
    if (!document.IsArray()) return false;
    for (const auto& element : document.GetArray()) {
        const char* what = "activityInfoBack";
        if (!element.IsObject()) {
            eng::log("activityInfoBack: an entry is not an object; dropped");
            continue;
        }
        UserInfo::PrizeInfo entry;
        // The defaults must be set before the reads, since readInt leaves its target alone when a
        // member is missing. isGet is not read from the reply at all, so it stays 0 for each
        // entry.
        entry.id = 0;
        entry.type = {};
        entry.rate = 0;
        entry.promptly = 0;
        entry.propType = 0;
        entry.isGet = 0;
        int type = 0;
        bool usable = readInt(element, "id", entry.id, what);
        // The read stands before && so that it runs even when an earlier member failed. With the
        // operands swapped, an entry lacking both id and type would log only the id.
        usable = readInt(element, "type", type, what) && usable;
        // type goes through a plain int because readInt fills an int reference, not the enum.
        entry.type = static_cast<UserInfo::PrizeInfo::Kind>(type);
        usable = readString(element, "endTime", entry.endTime, what) && usable;
        if (!usable) {
            eng::log("activityInfoBack: entry without id, type or end time dropped");
            continue;
        }
        // From here the results are ignored on purpose: a missing optional member is logged but
        // does not cost the entry.
        readString(element, "prizeDesc", entry.prizeDesc, what);
        readString(element, "startTime", entry.startTime, what);
        readInt(element, "rate", entry.rate, what);
        readInt(element, "promptly", entry.promptly, what);
        readInt(element, "propType", entry.propType, what);
        out.push_back(entry);
    }
    return true;
}

std::optional<UserInfo::UserData> ReplyParser::parseAccount(const std::string& text) {
    rapidjson::Document document;
    parseLogged(document, text, "queryUserBack");
    // The reply replaces the local row and its owned skins: only a whole, well-typed account may.
    wire::AccountRecord record;
    std::string why;
    // why receives the reason for the refusal and goes into the log. Nothing is copied from record
    // unless the whole account passed, so the caller gets either a full account or none.
    if (!wire::AccountRecord::readChecked(document, wire::AccountRecord::Form::REPLY, record, why)) {
        eng::log("queryUserBack: account refused (%s); the local row stays", why.c_str());
        return std::nullopt;
    }
    return copyAccount<UserInfo::UserData>(record);
}

bool ReplyParser::parseBoardRows(const std::string& text, const char* logName,
                                 std::vector<UserInfo::UserData>& out) {
    rapidjson::Document document;
    parseLogged(document, text, logName);
    if (!document.IsArray()) return false;
    for (const auto& element : document.GetArray()) {
        // A fresh record for each row keeps values of the previous row from showing up in one that
        // lacks some members.
        wire::AccountRecord record;
        if (!wire::AccountRecord::read(element, record, false)) {
            eng::log("%s: a row is not an object; dropped", logName);
            continue;
        }
        out.push_back(copyAccount<UserInfo::UserData>(record));
    }
    return true;
}

// Cuts the text at each comma and hands the pieces to parseInt. Order and duplicates are kept:
// "3,,12" gives the pieces "3", "" and "12", and so the ids 3 and 12.
std::vector<int> ReplyParser::parseIdList(const std::string& text) {
    std::vector<int> ids;
    size_t start = 0;
    // The <= lets an empty last piece be seen. For "3,7" (size 3) start goes 0, 2, 4 and the loop
    // ends; an empty text makes one pass, logs its empty piece and returns an empty list.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        int id = 0;
        if (parseInt(text.substr(start, comma - start), id)) {
            ids.push_back(id);
        } else {
            eng::log("getPrizeHistoryBack: piece \"%.64s\" is no number; skipped",
                     text.substr(start, comma - start).c_str());
        }
        start = comma + 1;
    }
    return ids;
}

bool ReplyParser::parseTopBest(const std::string& text, std::string& name, int& value) {
    const size_t separator = text.find(";;;");
    if (separator == std::string::npos) return false;
    // The substr is valid even when the separator ends the text: it yields an empty string, which
    // parseInt refuses. The number is read before name is assigned, so a refused reply changes
    // neither output. An empty name, as in ";;;5", is accepted.
    if (!parseInt(text.substr(separator + 3), value)) return false;
    name = text.substr(0, separator);
    return true;
}

bool ReplyParser::parseInt(const std::string& text, int& out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    // end == begin means no digits were found, as with "" or "abc", while "12abc" gives 12. Both
    // range tests are needed because the width of long differs between platforms: 3000000000 fails
    // with ERANGE where long has 32 bits, and against INT_MAX where it has 64.
    if (end == begin || errno == ERANGE || value < INT_MIN || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}
