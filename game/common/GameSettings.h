#pragma once
// The build settings of the game (service host, web page, DES and scramble keys), read once from
// the settings file. The one place the game reads them, so their source can change alone.

#include <string>

class GameSettings {
public:
    // The text setting of that name; "" when the file or the key is missing.
    static std::string getString(const char* key);
    static int getInt(const char* key, int fallback);
    // Replaces the settings with the given JSON object text (a --settings file, tests).
    static void setJson(const std::string& json);
};
