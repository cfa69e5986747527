#pragma once
// The head picker: a dialog over the main menu with the player's head and two buttons that hand
// the choice of a new picture to the platform half (photo library or camera). The platform
// reports the saved picture through the "ImagePickerEvent" custom event; the listener set by
// the opener gets its path.

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/scene/Node.h"
#include "game/common/SceneTags.h"
class MyDialogBox;

class ImagePicker : public eng::Ref {
public:
    using Listener = std::function<void(const std::string& path)>;
    using Closed = std::function<void()>;

    // Dispatched on the main thread by the platform callback; its data is the saved picture's
    // path as a std::string*.
    static constexpr const char* kSavedEvent = "ImagePickerEvent";
    static constexpr int kSceneZOrder = SceneTags::kImagePickerZOrder;
    static constexpr float kShowDelaySeconds = 0.1f;
    static constexpr float kMoveSeconds = 0.3f;
    static constexpr float kHeadBoxWidth = 315.0f;  // design pixels

    static ImagePicker* getInstance();
    // Drops the singleton and its event listener (tests, shutdown).
    static void destroyInstance();

    // Builds the dialog, which appears 0.1 s later, and makes listener the one to call and
    // onClosed the one run once the dialog has gone (the opener gives its buttons back there).
    // False (nothing shown, both unchanged) when the dialog's pictures are missing.
    bool callImagePickerWithPhotoAndCamera(Listener listener, Closed onClosed = nullptr);
    bool init();
    void setListener(Listener listener) { this->listener = std::move(listener); }
    void openPhoto();
    void openCamera();
    // Closes the dialog, then runs the opener's onClosed.
    void moveOut();

    // The dialog while it is built or shown; null otherwise.
    MyDialogBox* getDialog() const { return dialog; }

private:
    ImagePicker();
    ~ImagePicker() override;
    void addHeadBox();
    void addMenu();
    void show(const eng::RefPtr<eng::Node>& shownRoot);
    void onImageSaved(const std::string* path);
    void removeSavedListener();

    eng::RefPtr<eng::Node> root;  // held until it is put on screen
    MyDialogBox* dialog = nullptr;
    bool closing = false;
    Listener listener;
    Closed closed;
    // Held, so that it can still be asked whether it is registered after the dispatcher let go of
    // it (the director's shutdown drops every listener before the picker goes at exit).
    eng::RefPtr<eng::EventListenerCustom> savedListener;
};
