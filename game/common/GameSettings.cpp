// Build settings: the running application's (settings.json, --settings, environment), or without
// one the file "settings.json" on the search paths, parsed once on first use.

#include "game/common/GameSettings.h"

#include <rapidjson/document.h>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "wire/JsonParse.h"

namespace {

constexpr const char* kSettingsFile = "settings.json";

// Used when no application runs (tools, tests) or after setJson.
rapidjson::Document document;
bool loaded = false;
// Once set, lookups use the document even while an application runs; nothing here clears it again.
bool overridden = false;

rapidjson::Document& settings() {
    if (!loaded) {
        // Set before reading, so a missing or broken file is tried and logged once instead of on
        // each lookup.
        loaded = true;
        std::string text = eng::FileUtils::getInstance().getStringFromFile(kSettingsFile);
        if (!wire::parseJson(text, document) || !document.IsObject()) {
            eng::log("settings: %s missing or not a JSON object; keys and addresses are empty",
                     kSettingsFile);
            // FindMember needs an object, so a failed parse leaves an empty one and lookups fall
            // back to their defaults.
            document.SetObject();
        }
    }
    return document;
}

}  // namespace

std::string GameSettings::getString(const char* key) {
    eng::Application* app = eng::Application::getInstance();
    if (app != nullptr && !overridden) return app->getSettingString(key);
    const rapidjson::Document& doc = settings();
    auto it = doc.FindMember(key);
    if (it == doc.MemberEnd() || !it->value.IsString()) return "";
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

int GameSettings::getInt(const char* key, int fallback) {
    eng::Application* app = eng::Application::getInstance();
    if (app != nullptr && !overridden) return app->getSettingInt(key, fallback);
    const rapidjson::Document& doc = settings();
    auto it = doc.FindMember(key);
    // A quoted number, a fraction or a value beyond int's range counts as absent and gives
    // fallback.
    if (it == doc.MemberEnd() || !it->value.IsInt()) return fallback;
    return it->value.GetInt();
}

void GameSettings::setJson(const std::string& json) {
    // Marks the document as filled, so settings() does not parse the file over this text. Text
    // that is not an object still replaces the earlier settings, leaving them empty.
    loaded = true;
    overridden = true;
    rapidjson::Document& doc = document;
    if (!wire::parseJson(json, doc) || !doc.IsObject()) {
        eng::log("settings: given text is not a JSON object; keys and addresses are empty");
        doc.SetObject();
    }
}
