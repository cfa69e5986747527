/*
 * Translates between key names and KeyCode values. Named keys and their aliases go through one
 * table scanned in order; digits and letters are found by their offset from KEY_0 and KEY_A, so
 * those enum runs must stay consecutive.
 */
#include "engine/core/KeyCode.h"

#include <cctype>

namespace eng {
namespace {
struct KeyName {
    KeyCode key;
    const char* name;
};
// The first name of a key is the one keyCodeName gives.
const KeyName kNames[] = {
    {KeyCode::KEY_BACK, "BACK"},
    {KeyCode::KEY_BACK, "ESCAPE"},
    {KeyCode::KEY_MENU, "MENU"},
    {KeyCode::KEY_SPACE, "SPACE"},
    {KeyCode::KEY_ENTER, "ENTER"},
    {KeyCode::KEY_ENTER, "RETURN"},
    {KeyCode::KEY_TAB, "TAB"},
    {KeyCode::KEY_BACKSPACE, "BACKSPACE"},
    {KeyCode::KEY_SHIFT, "SHIFT"},
    {KeyCode::KEY_CTRL, "CTRL"},
    {KeyCode::KEY_ALT, "ALT"},
    {KeyCode::KEY_UP_ARROW, "UP"},
    {KeyCode::KEY_UP_ARROW, "UP_ARROW"},
    {KeyCode::KEY_DOWN_ARROW, "DOWN"},
    {KeyCode::KEY_DOWN_ARROW, "DOWN_ARROW"},
    {KeyCode::KEY_LEFT_ARROW, "LEFT"},
    {KeyCode::KEY_LEFT_ARROW, "LEFT_ARROW"},
    {KeyCode::KEY_RIGHT_ARROW, "RIGHT"},
    {KeyCode::KEY_RIGHT_ARROW, "RIGHT_ARROW"},
};
// Indexed by distance from KEY_0, so the order must match the enum; kLetters does the same from
// KEY_A.
const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
const char* const kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
}  // namespace

KeyCode keyCodeFromName(const std::string& name) {
    std::string upper;
    // The cast matters: toupper is undefined for negative values, which a plain char may hold.
    for (char ch : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // "key_up_arrow" is "UP_ARROW" by now, which the table lists as an alias of "UP".
    if (upper.rfind("KEY_", 0) == 0) upper = upper.substr(4);
    for (const KeyName& entry : kNames) {
        if (upper == entry.name) return entry.key;
    }
    // An empty name, or a bare "KEY_", has size 0 and falls through to KEY_NONE.
    if (upper.size() == 1) {
        char ch = upper[0];
        if (ch >= '0' && ch <= '9')
            return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_0) + (ch - '0'));
        // 'C' is 2 past 'A', giving KEY_A + 2, which is KEY_C.
        if (ch >= 'A' && ch <= 'Z')
            return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_A) + (ch - 'A'));
    }
    return KeyCode::KEY_NONE;
}

// Returns a string literal, so the caller must not free it.
const char* keyCodeName(KeyCode key) {
    for (const KeyName& entry : kNames) {
        if (entry.key == key) return entry.name;
    }
    int k = static_cast<int>(key);
    if (k >= static_cast<int>(KeyCode::KEY_0) && k <= static_cast<int>(KeyCode::KEY_9))
        return kDigits[k - static_cast<int>(KeyCode::KEY_0)];
    if (k >= static_cast<int>(KeyCode::KEY_A) && k <= static_cast<int>(KeyCode::KEY_Z))
        return kLetters[k - static_cast<int>(KeyCode::KEY_A)];
    return "NONE";
}

}  // namespace eng
