#include "wire/AccountRecord.h"

#include "wire/JsonParse.h"

namespace wire {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void writeString(Writer& w, const char* key, const std::string& value) {
    w.Key(key);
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

void readInt(const rapidjson::Value& object, const char* key, int& out) {
    auto it = object.FindMember(key);
    if (it != object.MemberEnd() && it->value.IsInt()) out = it->value.GetInt();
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

}  // namespace wire
