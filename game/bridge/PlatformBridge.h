#pragma once
// The named calls into the platform half (WeChat sign-in and share, the gold payment, photo
// picking). Each answers whether a platform half took the call; without one nothing happens.

#include <string>

class PlatformBridge {
public:
    static constexpr const char* kActivityClass = "com/tarven/snake/AppActivity";
    static constexpr const char* kPickerClass = "com/tarven/snake/ImagePicker";

    // Starts the WeChat sign-in; the answer comes back through the wxCallBack entry.
    static bool wxLogin();
    // Share target 0, 1 or 2 and a second number the game never reads back.
    static bool execShareFun(int target, int extra);
    // Gold package 0 to 4, the waiting overlay's token and the player's uid.
    static bool aliPayFun(int index, int token, const std::string& uid);
    static bool openPhoto();
    static bool openCamera();
};
