#pragma once
// The device-preferences store: typed values by key, kept in memory and written atomically to
// a JSON file in the writable directory on flush().

#include <string>

#include "engine/assets/Value.h"

namespace eng {

class KeyValueStore {
public:
    // The store of the file "preferences.json" in the current writable directory. When the
    // writable directory changes, the old store is flushed and the next call opens the new
    // one, so do not keep the reference across such a change.
    static KeyValueStore& getInstance();

    // A store over any file (tests, tools). Loads it now; a missing file is an empty store.
    explicit KeyValueStore(std::string filePath);
    ~KeyValueStore();

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
    void deleteValueForKey(const std::string& key);

    // Writes the whole store if anything changed since the last flush. False if the write failed
    // (the values stay in memory and the next flush tries again).
    bool flush();

    const std::string& getFilePath() const { return filePath_; }

private:
    void load();
    const Value* find(const std::string& key) const;
    void set(const std::string& key, Value value);

    std::string filePath_;
    ValueMap values_;
    bool dirty_ = false;
};

}  // namespace eng
