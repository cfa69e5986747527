// The native callbacks: copy what the platform half passed and run the game's handler on the main thread,
// since every handler changes scenes, the profile or the database.

#include "game/bridge/NativeCallbacks.h"

#include <string>

#include "engine/base/MainThreadQueue.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "game/bridge/NativeHandlers.h"

namespace {

std::string copyOf(const char* text) {
    return text ? std::string(text) : std::string();
}

}  // namespace

extern "C" void Java_com_tarven_utils_JNIObject_wxCallBack(const char* uid, const char* name,
                                                           const char* headUrl) {
    eng::MainThreadQueue::getInstance().post(
        [uid = copyOf(uid), name = copyOf(name), headUrl = copyOf(headUrl)] {
            NativeHandlers::signedIn(uid, name, headUrl);
        });
}

extern "C" void Java_com_tarven_utils_JNIObject_shareReward() {
    eng::MainThreadQueue::getInstance().post([] { NativeHandlers::shared(); });
}

// The token names the overlay that asked; the gold goes to the profile whatever screen shows.
extern "C" void Java_com_tarven_utils_JNIObject_modDiamod(int gold, int) {
    eng::MainThreadQueue::getInstance().post([gold] { NativeHandlers::paid(gold); });
}

extern "C" void Java_com_tarven_snake_ImagePicker_onImageSaved(const char* path) {
    eng::MainThreadQueue::getInstance().post([path = copyOf(path)]() mutable {
        eng::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("ImagePickerEvent", &path);
    });
}
