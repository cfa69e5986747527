// The named platform calls, through the engine's host of platform calls. Instance methods go to
// the activity object that "getInstatnce" hands out; a missing method calls nothing.

#include "game/bridge/PlatformBridge.h"

#include "engine/platform/PlatformCallHost.h"

namespace {

using Args = eng::PlatformCallHost::Args;

bool callOnActivity(const char* method, const char* signature, const Args& args) {
    eng::PlatformCallHost& host = eng::PlatformCallHost::getInstance();
    if (!host.call(PlatformBridge::kActivityClass, "getInstatnce", "()Ljava/lang/Object;")) return false;
    return host.call(PlatformBridge::kActivityClass, method, signature, args).has_value();
}

bool callStatic(const char* className, const char* method, const char* signature) {
    return eng::PlatformCallHost::getInstance().call(className, method, signature).has_value();
}

}  // namespace

bool PlatformBridge::wxLogin() {
    return callOnActivity("wxLogin", "()V", {});
}

bool PlatformBridge::execShareFun(int target, int extra) {
    return callOnActivity("execShareFun", "(II)V", {target, extra});
}

bool PlatformBridge::aliPayFun(int index, int token, const std::string& uid) {
    return callOnActivity("aliPayFun", "(IILjava/lang/String;)V", {index, token, uid});
}

bool PlatformBridge::openPhoto() {
    return callStatic(kPickerClass, "openPhoto", "()V");
}
bool PlatformBridge::openCamera() {
    return callStatic(kPickerClass, "openCamera", "()V");
}
