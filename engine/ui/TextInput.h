#pragma once
// Where typed text goes: the EditBox being edited. The window backend forwards the OS's text
// events (already composed by the input method) through insertText and says so
// with setPlatformTextEvents(true); without them (headless scripts) the edit box makes text
// from letter, digit and space key events itself.

#include <functional>
#include <string>

namespace eng {

class EditBox;

class TextInput {
public:
    static TextInput& getInstance();

    // --- the backend's side (main thread)
    void insertText(const std::string& utf8);
    void setPlatformTextEvents(bool available) { platformText_ = available; }
    bool hasPlatformTextEvents() const { return platformText_; }
    // Shows (true) or hides the on-screen keyboard / input method; the application sets it. Without
    // one, attaching a box only routes the text.
    void setKeyboardSwitch(std::function<void(bool shown)> keyboardSwitch) {
        keyboardSwitch_ = std::move(keyboardSwitch);
    }

    // --- the edit boxes' side: one box at a time receives text; attaching another detaches the
    // first (which ends its editing).
    void attach(EditBox* box);
    void detach(EditBox* box);
    EditBox* getAttached() const { return attached_; }

private:
    TextInput() = default;
    EditBox* attached_ = nullptr;
    bool platformText_ = false;
    std::function<void(bool)> keyboardSwitch_;
};

}  // namespace eng
