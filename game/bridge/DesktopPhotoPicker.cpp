#include "game/bridge/DesktopPhotoPicker.h"

#include "engine/base/Log.h"
#include "engine/platform/PlatformCallHost.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "game/bridge/NativeCallbacks.h"
#include "game/bridge/PlatformBridge.h"
#include "game/common/Global.h"

namespace {
constexpr const char* kOpenPhoto = "openPhoto";
constexpr const char* kSignature = "()V";
constexpr int kPhotoText = 37;  // the chooser's title: the photo button's caption
// Constant-initialised, so a check offered while other files are being initialised stays set.
DesktopPhotoPicker::AskerShowing askerShowing = nullptr;
}  // namespace

void DesktopPhotoPicker::setAskerShowing(AskerShowing check) {
    askerShowing = check;
}

DesktopPhotoPicker& DesktopPhotoPicker::getInstance() {
    static DesktopPhotoPicker picker;
    return picker;
}

void DesktopPhotoPicker::install(bool chooserAllowed) {
    eng::PlatformCallHost& host = eng::PlatformCallHost::getInstance();
    if (host.hasHandler(PlatformBridge::kPickerClass, kOpenPhoto, kSignature) && !installed) {
        return;  // a real platform half answers
    }
    useChooser = chooserAllowed;
    host.registerHandler(PlatformBridge::kPickerClass, kOpenPhoto, kSignature, [this](const auto&) {
        openPhoto();
        return eng::PlatformCallHost::Value();
    });
    eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
    if (dropListener) events->removeEventListener(dropListener.get());
    dropListener = events->addCustomEventListener(eng::EventDispatcher::kFileDroppedEvent, [this](eng::EventCustom* e) {
        if (const auto* path = static_cast<const std::string*>(e->getUserData())) onFileDropped(*path);
    });
    installed = true;
    waiting = false;
}

void DesktopPhotoPicker::uninstall() {
    if (!installed) return;
    eng::PlatformCallHost::getInstance().unregisterHandler(PlatformBridge::kPickerClass, kOpenPhoto, kSignature);
    if (dropListener) eng::Director::getInstance()->getEventDispatcher()->removeEventListener(dropListener.get());
    dropListener = nullptr;
    installed = false;
    waiting = false;
}

void DesktopPhotoPicker::openPhoto() {
    waiting = true;
    Global::showInfo(Global::readXml(kHintText));
    if (!useChooser || chooser.isOpen()) return;
    chooser.open(Global::readXml(kPhotoText), [this](const std::string& path) { answer(path); });
}

void DesktopPhotoPicker::onFileDropped(const std::string& path) {
    answer(path);
}

void DesktopPhotoPicker::answer(const std::string& path) {
    // Only as the answer to the photo button, and only on the main menu that asked.
    if (!waiting || !askerShowing || !askerShowing()) {
        eng::log("a picture file arrived; it becomes the head picture only after the photo button");
        return;
    }
    waiting = false;
    // The way the phone's half answers: the path reaches the picker's listener on the main thread.
    Java_com_tarven_snake_ImagePicker_onImageSaved(path.c_str());
}
