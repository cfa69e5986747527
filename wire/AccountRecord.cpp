/*
 * Turns an account record into JSON and back, with two ways of reading. The lenient path, parse
 * then read, takes the members that have the expected type and leaves the others as they were. The
 * strict path, parseChecked then readChecked, stops at the first fault and hands over a record
 * only when each required member has passed. Writing goes through write, which toJson wraps with
 * its own buffer. Writing, lenient reading and strict reading each list the members separately, so
 * a new member has to be added to all three.
 */
#include "wire/AccountRecord.h"

#include <climits>

#include "wire/JsonParse.h"
#include "wire/SafeUid.h"

namespace wire {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void writeString(Writer& w, const char* key, const std::string& value) {
    w.Key(key);
    // Passing the length keeps the text whole even when it holds a zero byte.
    w.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

void writeInt(Writer& w, const char* key, int value) {
    w.Key(key);
    w.Int(value);
}

void readString(const rapidjson::Value& object, const char* key, std::string& out) {
    auto it = object.FindMember(key);
    if (it != object.MemberEnd() && it->value.IsString())
        out.assign(it->value.GetString(), it->value.GetStringLength());
}

// IsInt is false for 2.0 and for 3000000000, so such values leave out as it was instead of being
// cut to fit.
void readInt(const rapidjson::Value& object, const char* key, int& out) {
    auto it = object.FindMember(key);
    if (it != object.MemberEnd() && it->value.IsInt()) out = it->value.GetInt();
}

// The strict readers: true and out set when the member is there with its type and in range;
// otherwise why says what is wrong with it.
bool takeInt(const rapidjson::Value& object, const char* key, int low, int high, int& out, std::string& why) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) {
        why = std::string("member \"") + key + "\" missing";
        return false;
    }
    // The type test has to come first, because GetInt is only valid on a value that IsInt accepts.
    // With bounds 0..1, a 2, a true and a "1" all end here.
    if (!it->value.IsInt() || it->value.GetInt() < low || it->value.GetInt() > high) {
        why = std::string("member \"") + key + "\" is no integer in " + std::to_string(low) + ".." +
              std::to_string(high);
        return false;
    }
    out = it->value.GetInt();
    return true;
}

bool takeText(const rapidjson::Value& object, const char* key, std::string& out, std::string& why) {
    auto it = object.FindMember(key);
    // The limit counts UTF-8 bytes, not characters: 1024 passes and 1025 fails. An empty text
    // passes.
    if (it == object.MemberEnd() || !it->value.IsString() ||
        it->value.GetStringLength() > AccountRecord::kMaxTextBytes) {
        why = std::string("member \"") + key + "\" missing, no text or too long";
        return false;
    }
    out.assign(it->value.GetString(), it->value.GetStringLength());
    return true;
}

// Appends as it goes, so a bad third id leaves the first two in out. readChecked therefore passes
// the list of a scratch record that it drops on failure. An empty list passes, and repeated ids
// are kept.
bool takeProps(const rapidjson::Value& object, std::vector<int>& out, std::string& why) {
    auto it = object.FindMember("propList");
    if (it == object.MemberEnd() || !it->value.IsArray() || it->value.Size() > AccountRecord::kMaxProps) {
        why = "member \"propList\" missing, no list or too long";
        return false;
    }
    for (const auto& element : it->value.GetArray()) {
        if (!element.IsInt() || element.GetInt() < 1 || element.GetInt() > AccountRecord::kMaxPropId) {
            why = "member \"propList\" holds something other than a prop id";
            return false;
        }
        out.push_back(element.GetInt());
    }
    return true;
}

}  // namespace

// ---- writing

void AccountRecord::write(Writer& w, Form form) const {
    w.StartObject();
    if (form != Form::UPLOAD) writeInt(w, "id", id);
    writeString(w, "uid", uid);
    writeString(w, "name", name);
    writeString(w, "cardId", cardId);
    writeString(w, "cardName", cardName);
    writeInt(w, "isCheck", isCheck);
    writeInt(w, "goldNum", goldNum);
    writeInt(w, "len", len);
    writeInt(w, "breakNum", breakNum);
    writeInt(w, "bestBreakNum", bestBreakNum);
    writeString(w, "bestBreakTime", bestBreakTime);
    writeInt(w, "onLine", onLine);
    writeInt(w, "haveAD", haveAd);
    if (form != Form::BOARD_ROW) {
        w.Key("propList");
        w.StartArray();
        for (int prop : propList) w.Int(prop);
        w.EndArray();
    }
    w.EndObject();
}

std::string AccountRecord::toJson(Form form) const {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    write(writer, form);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// ---- reading

bool AccountRecord::read(const rapidjson::Value& value, AccountRecord& out, bool readProps) {
    if (!value.IsObject()) return false;
    readInt(value, "id", out.id);
    readString(value, "uid", out.uid);
    readString(value, "name", out.name);
    readString(value, "cardId", out.cardId);
    readString(value, "cardName", out.cardName);
    readInt(value, "isCheck", out.isCheck);
    readInt(value, "goldNum", out.goldNum);
    readInt(value, "len", out.len);
    readInt(value, "breakNum", out.breakNum);
    readInt(value, "bestBreakNum", out.bestBreakNum);
    readString(value, "bestBreakTime", out.bestBreakTime);
    readInt(value, "onLine", out.onLine);
    readInt(value, "haveAD", out.haveAd);
    if (readProps) {
        auto it = value.FindMember("propList");
        if (it != value.MemberEnd() && it->value.IsArray()) {
            // Elements that are no integers are skipped and no range is applied: [5, "x", 900]
            // adds 5 and 900 to whatever out.propList already holds.
            for (const auto& element : it->value.GetArray())
                if (element.IsInt()) out.propList.push_back(element.GetInt());
        }
    }
    return true;
}

std::optional<AccountRecord> AccountRecord::parse(const std::string& text, bool readProps) {
    rapidjson::Document document;
    AccountRecord record;
    if (!parseJson(text, document) || !read(document, record, readProps)) return std::nullopt;
    return record;
}

// ---- the strict check

bool AccountRecord::readChecked(const rapidjson::Value& value, Form form, AccountRecord& out,
                                std::string& why) {
    if (!value.IsObject()) {
        why = "not an object";
        return false;
    }
    // Everything is collected in this local record, which keeps out untouched when a later member
    // fails.
    AccountRecord r;
    const int maxCount = kMaxCounter;
    // The && chain stops at the first failing member, so later ones cannot overwrite why. With
    // goldNum 1000000001 it says "no integer in 0..1000000000" and len is not looked at. For an
    // upload r.id stays 0 even if the text carries an id.
    bool ok = (form == Form::UPLOAD || takeInt(value, "id", 0, INT_MAX, r.id, why)) &&
              takeText(value, "uid", r.uid, why) && takeText(value, "name", r.name, why) &&
              takeText(value, "cardId", r.cardId, why) && takeText(value, "cardName", r.cardName, why) &&
              takeInt(value, "isCheck", 0, 1, r.isCheck, why) &&
              takeInt(value, "goldNum", 0, maxCount, r.goldNum, why) &&
              takeInt(value, "len", 0, maxCount, r.len, why) &&
              takeInt(value, "breakNum", 0, maxCount, r.breakNum, why) &&
              takeInt(value, "bestBreakNum", 0, maxCount, r.bestBreakNum, why) &&
              takeText(value, "bestBreakTime", r.bestBreakTime, why) &&
              takeInt(value, "onLine", 0, 1, r.onLine, why) &&
              takeInt(value, "haveAD", 0, 1, r.haveAd, why) &&
              (form == Form::BOARD_ROW || takeProps(value, r.propList, why));
    // takeText lets an empty or a 1024-byte uid through, so the tighter rule for ids is applied
    // here, once the members have passed and r.uid is filled.
    if (ok && !isSafeUid(r.uid)) {
        why = "uid is no safe account id";
        ok = false;
    }
    if (ok) out = std::move(r);
    return ok;
}

std::optional<AccountRecord> AccountRecord::parseChecked(const std::string& text, Form form,
                                                         std::string& why) {
    rapidjson::Document document;
    // Text that nests too deep comes back through this same branch; only the numeric code in why
    // tells it from malformed JSON.
    if (const rapidjson::ParseResult result = parseJson(text, document); !result) {
        why = "not JSON or nested too deep (parser error " + std::to_string(static_cast<int>(result.Code())) +
              ")";
        return std::nullopt;
    }
    AccountRecord record;
    if (!readChecked(document, form, record, why)) return std::nullopt;
    return record;
}

}  // namespace wire
