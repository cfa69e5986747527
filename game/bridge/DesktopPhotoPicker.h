#pragma once
// What the phone's picture picker does, on a desktop: "openPhoto" is answered with a picture file
// the player drops onto the window, or picks in the desktop's file chooser where one is
// installed, and the answer takes the phone's way back (the onImageSaved entry). The camera,
// WeChat, sharing and payment have no desktop half and stay without an answer.

#include <string>

#include "game/bridge/FileChooser.h"

#include "engine/base/Ref.h"
#include "engine/core/EventListenerCustom.h"

class DesktopPhotoPicker {
public:
    static DesktopPhotoPicker& getInstance();

    // Takes the "openPhoto" call unless a platform half already answers it, and listens for
    // dropped files. useChooser: whether the desktop's file chooser may be started (never in
    // headless runs).
    void install(bool useChooser);
    void uninstall();

    // "openPhoto" was called and has had no answer yet.
    bool isWaiting() const { return waiting; }
    FileChooser& getChooser() { return chooser; }

    static constexpr int kHintText = 152;  // choose a picture, or drop one onto the window

    // Whether the screen that asked for a picture is the one showing (the main menu): the menu
    // sits above the bridge and offers the answer when its file is loaded.
    using AskerShowing = bool (*)();
    static void setAskerShowing(AskerShowing check);

private:
    DesktopPhotoPicker() = default;
    void openPhoto();
    void onFileDropped(const std::string& path);
    // A picked file: handed on while the photo button waits for one on the main menu, else dropped.
    void answer(const std::string& path);

    bool installed = false;
    bool useChooser = false;
    bool waiting = false;
    FileChooser chooser;
    // Held, so that it stays safe to remove also after the dispatcher dropped every listener.
    eng::RefPtr<eng::EventListenerCustom> dropListener;
};
