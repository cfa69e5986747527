/*
 * Keeps preferences in a map that is filled from a JSON file on construction and written back by
 * flush(). The getters go through find() and the setters through set(), which marks the store
 * dirty only when a value really changes, and a clean store is not written. The destructor flushes
 * too, which lets getInstance() change directories just by replacing the store.
 */
#include "engine/assets/KeyValueStore.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdio>
#include <memory>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "wire/JsonParse.h"

namespace eng {

KeyValueStore& KeyValueStore::getInstance() {
    static std::unique_ptr<KeyValueStore> store;
    // The path is worked out again on each call, so a new writable directory is noticed here and
    // not at the moment it is set.
    std::string path = FileUtils::getInstance().getWritablePath() + "preferences.json";
    if (!store || store->getFilePath() != path) {
        store.reset();  // flushes the store of the previous directory
        store = std::make_unique<KeyValueStore>(path);
    }
    return *store;
}

KeyValueStore::KeyValueStore(std::string filePath) : filePath_(std::move(filePath)) {
    load();
}

KeyValueStore::~KeyValueStore() {
    flush();
}

void KeyValueStore::load() {
    FileUtils& files = FileUtils::getInstance();
    if (!files.isFileExist(filePath_)) return;
    std::string text = files.getStringFromFile(filePath_);
    rapidjson::Document doc;
    if (!wire::parseJson(text, doc) || !doc.IsObject()) {
        // Keep the unreadable file for inspection instead of silently writing over it.
        std::string aside = filePath_ + ".corrupt";
        std::rename(filePath_.c_str(), aside.c_str());
        log("KeyValueStore: %s is not a JSON object; moved it to %s and started empty", filePath_.c_str(),
            aside.c_str());
        return;
    }
    // Values go straight into the map and not through set(), so loading leaves the store clean.
    // Nulls, arrays and objects match no branch and are dropped, so the next flush that writes
    // leaves them out of the file.
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        // The explicit length keeps keys that contain zero bytes whole.
        std::string key(it->name.GetString(), it->name.GetStringLength());
        const rapidjson::Value& v = it->value;
        if (v.IsBool()) {
            values_[key] = Value(v.GetBool());
        } else if (v.IsInt()) {
            // IsNumber() is true for integers as well, so this test has to come first. A whole
            // number beyond int, such as 3000000000, fails it and is kept as a double.
            values_[key] = Value(v.GetInt());
        } else if (v.IsNumber()) {
            values_[key] = Value(v.GetDouble());
        } else if (v.IsString()) {
            values_[key] = Value(std::string(v.GetString(), v.GetStringLength()));
        }
    }
}

const Value* KeyValueStore::find(const std::string& key) const {
    auto it = values_.find(key);
    // The pointer refers into the map, so it must not be used after the entry is erased.
    return it == values_.end() ? nullptr : &it->second;
}

void KeyValueStore::set(const std::string& key, Value value) {
    Value& slot = values_[key];
    // Comparing the types makes replacing the integer 1 with the boolean true count as a change. A
    // new key starts as a null slot, which differs in type from the bools, numbers and strings the
    // setters pass.
    if (slot.getType() == value.getType() && slot == value) return;
    slot = std::move(value);
    dirty_ = true;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    const Value* v = find(key);
    // The default stands in only for a missing key; a value stored as another type is converted by
    // Value. The other getters follow the same rule.
    return v ? v->asBool() : defaultValue;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    const Value* v = find(key);
    return v ? v->asInt() : defaultValue;
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) const {
    const Value* v = find(key);
    return v ? v->asFloat() : defaultValue;
}

double KeyValueStore::getDoubleForKey(const std::string& key, double defaultValue) const {
    const Value* v = find(key);
    return v ? v->asDouble() : defaultValue;
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    const Value* v = find(key);
    return v ? v->asString() : defaultValue;
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    set(key, Value(value));
}
void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    set(key, Value(value));
}
// Widening to double is exact, so nothing is lost, though the file shows the float's true value:
// 0.1f is stored as about 0.100000001.
void KeyValueStore::setFloatForKey(const std::string& key, float value) {
    set(key, Value(static_cast<double>(value)));
}
void KeyValueStore::setDoubleForKey(const std::string& key, double value) {
    set(key, Value(value));
}
void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    set(key, Value(value));
}

void KeyValueStore::deleteValueForKey(const std::string& key) {
    // Deleting a key that is not there leaves the store clean and causes no write.
    if (values_.erase(key) != 0) dirty_ = true;
}

bool KeyValueStore::flush() {
    // A store that was never changed therefore creates no file.
    if (!dirty_) return true;
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& [key, value] : values_) {
        writer.Key(key.c_str(), static_cast<rapidjson::SizeType>(key.size()));
        switch (value.getType()) {
            case Value::Type::BOOLEAN:
                writer.Bool(value.asBool());
                break;
            case Value::Type::INTEGER:
                writer.Int(value.asInt());
                break;
            case Value::Type::FLOAT:
                // The writer gives a whole double a fraction, 2 as 2.0, so load() reads it back as
                // a double and not as an integer.
                writer.Double(value.asDouble());
                break;
            default: {
                std::string s = value.asString();
                writer.String(s.c_str(), static_cast<rapidjson::SizeType>(s.size()));
            }
        }
    }
    writer.EndObject();
    std::string text(buffer.GetString(), buffer.GetSize());
    text += '\n';
    if (!FileUtils::getInstance().writeStringToFile(text, filePath_)) return false;
    dirty_ = false;
    return true;
}

}  // namespace eng
