// Build settings from "settings.json", parsed once on first use.

#include "game/common/GameSettings.h"

#include <rapidjson/document.h>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kSettingsFile = "settings.json";

rapidjson::Document document;
bool loaded = false;

rapidjson::Document& settings() {
    if (!loaded) {
        loaded = true;
        std::string text = eng::FileUtils::getInstance().getStringFromFile(kSettingsFile);
        if (document.Parse(text.c_str()).HasParseError() || !document.IsObject()) {
            eng::log("settings: %s missing or not a JSON object; keys and addresses are empty",
                     kSettingsFile);
            document.SetObject();
        }
    }
    return document;
}

}  // namespace

std::string GameSettings::getString(const char* key) {
    const rapidjson::Document& doc = settings();
    auto it = doc.FindMember(key);
    if (it == doc.MemberEnd() || !it->value.IsString()) return "";
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

int GameSettings::getInt(const char* key, int fallback) {
    const rapidjson::Document& doc = settings();
    auto it = doc.FindMember(key);
    if (it == doc.MemberEnd() || !it->value.IsInt()) return fallback;
    return it->value.GetInt();
}

void GameSettings::setJson(const std::string& json) {
    loaded = true;
    rapidjson::Document& doc = document;
    if (doc.Parse(json.c_str()).HasParseError() || !doc.IsObject()) {
        eng::log("settings: given text is not a JSON object; keys and addresses are empty");
        doc.SetObject();
    }
}
