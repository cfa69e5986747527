/*
 * Routes typed text to the one attached box and turns the keyboard switch on or off as boxes come
 * and go; a detach from any other box changes nothing.
 */
#include "engine/ui/TextInput.h"

#include "engine/ui/EditBox.h"

namespace eng {

TextInput& TextInput::getInstance() {
    static TextInput input;
    return input;
}

void TextInput::insertText(const std::string& utf8) {
    if (attached_) attached_->insertText(utf8);
}

void TextInput::attach(EditBox* box) {
    if (attached_ == box) return;
    // The old box closes while it is still the attached one, so a detach made from there cannot
    // clear the new box.
    if (attached_) attached_->closeKeyboard();
    attached_ = box;
    if (box && keyboardSwitch_) keyboardSwitch_(true);
}

void TextInput::detach(EditBox* box) {
    if (attached_ != box || !box) return;
    attached_ = nullptr;
    if (keyboardSwitch_) keyboardSwitch_(false);
}

}  // namespace eng
