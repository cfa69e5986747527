#include "engine/ui/TextInput.h"

#include <SDL.h>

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
    if (attached_) attached_->closeKeyboard();
    attached_ = box;
    // Shows the on-screen keyboard / input method where there is one.
    if (box && SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void TextInput::detach(EditBox* box) {
    if (attached_ != box || !box) return;
    attached_ = nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

}  // namespace eng
