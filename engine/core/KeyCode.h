#pragma once
// Keys as the game sees them. The window backend maps Escape (and Android's back) to KEY_BACK.

#include <string>

namespace eng {

enum class KeyCode {
    KEY_NONE,
    KEY_BACK,
    KEY_MENU,
    KEY_SPACE,
    KEY_ENTER,
    KEY_TAB,
    KEY_BACKSPACE,
    KEY_SHIFT,
    KEY_CTRL,
    KEY_ALT,
    KEY_UP_ARROW,
    KEY_DOWN_ARROW,
    KEY_LEFT_ARROW,
    KEY_RIGHT_ARROW,
    KEY_0,
    KEY_1,
    KEY_2,
    KEY_3,
    KEY_4,
    KEY_5,
    KEY_6,
    KEY_7,
    KEY_8,
    KEY_9,
    KEY_A,
    KEY_B,
    KEY_C,
    KEY_D,
    KEY_E,
    KEY_F,
    KEY_G,
    KEY_H,
    KEY_I,
    KEY_J,
    KEY_K,
    KEY_L,
    KEY_M,
    KEY_N,
    KEY_O,
    KEY_P,
    KEY_Q,
    KEY_R,
    KEY_S,
    KEY_T,
    KEY_U,
    KEY_V,
    KEY_W,
    KEY_X,
    KEY_Y,
    KEY_Z,
};

// Names used by scripts and logs: "BACK" (also "ESCAPE"), "SPACE", "ENTER", "UP", "DOWN", "LEFT",
// "RIGHT", "A".."Z", "0".."9", ... Case-insensitive; KEY_NONE for an unknown name.
KeyCode keyCodeFromName(const std::string& name);
const char* keyCodeName(KeyCode key);

}  // namespace eng
