// EditBox: labels for the text and the placeholder, typing rules (input mode, length in
// characters), and the touch and key listeners that drive editing.

#include "engine/ui/EditBox.h"

#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/ClipScope.h"
#include "engine/ui/TextInput.h"

namespace eng {
namespace {

// refreshLabels() keeps the same inset free on the right.
constexpr float kTextInsetX = 6.0f;  // design px between the box's left edge and the text
constexpr float kCaretWidth = 2.0f;  // design px
constexpr float kCaretBlinkSeconds = 0.5f;
const char* kCaretKey = "EditBox.caret";

// Built on first use. Each box copies the name when it is created or given an empty font name, so
// a later change of the default leaves existing boxes as they are.
std::string& defaultFontFile() {
    static std::string file = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    return file;
}

// Splits UTF-8 into code points; malformed bytes are skipped.
template <class Fn>
void forEachCodePoint(const std::string& text, Fn fn) {
    size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the length: 0 for one byte, 110 for two, 1110 for three,
        // 11110 for four. Anything else, such as a continuation byte, gives 0.
        size_t length = byte < 0x80         ? 1
                        : (byte >> 5) == 6  ? 2
                        : (byte >> 4) == 14 ? 3
                        : (byte >> 3) == 30 ? 4
                                            : 0;
        // A stray byte or a sequence cut off by the end of the text loses one byte, and reading
        // goes on at the next.
        if (length == 0 || i + length > text.size()) {
            ++i;
            continue;
        }
        // Masks the length bits off the lead byte, then each further byte adds six bits. For C3 A9
        // the mask is 0x7F >> 2 = 0x1F, leaving 3, and (3 << 6) | 0x29 gives 0xE9.
        uint32_t cp = length == 1 ? byte : byte & (0x7F >> length);
        bool valid = true;
        for (size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (valid) fn(text.substr(i, length), cp);
        i += valid ? length : 1;
    }
}

// Counts characters, not bytes: two Chinese characters of three bytes each count as 2.
size_t countCodePoints(const std::string& text) {
    size_t count = 0;
    forEachCodePoint(text, [&](const std::string&, uint32_t) { ++count; });
    return count;
}

// Letters, digits and space typed as keys, for runs without the OS's text events.
char charForKey(KeyCode key, bool shift) {
    // Relies on the letters and the digits each being consecutive in KeyCode. Keys without a
    // character give '\0', which onKey() drops.
    int k = static_cast<int>(key);
    if (k >= static_cast<int>(KeyCode::KEY_A) && k <= static_cast<int>(KeyCode::KEY_Z)) {
        return static_cast<char>((shift ? 'A' : 'a') + (k - static_cast<int>(KeyCode::KEY_A)));
    }
    if (k >= static_cast<int>(KeyCode::KEY_0) && k <= static_cast<int>(KeyCode::KEY_9)) {
        return static_cast<char>('0' + (k - static_cast<int>(KeyCode::KEY_0)));
    }
    return key == KeyCode::KEY_SPACE ? ' ' : '\0';
}

}  // namespace

void EditBox::setDefaultFontFile(const std::string& fontFile) {
    defaultFontFile() = fontFile;
}

RefPtr<EditBox> EditBox::create(const Size& size, const RefPtr<Node>& background) {
    RefPtr<EditBox> box(new EditBox());
    if (!box->initWithSizeAndBackground(size, background)) return nullptr;
    return box;
}

bool EditBox::initWithSizeAndBackground(const Size& size, const RefPtr<Node>& background) {
    if (!Node::init()) return false;
    size_ = size;
    setContentSize(size);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    if (background) {
        background->setContentSize(size);
        background->setAnchorPoint(Vec2(0.5f, 0.5f));
        background->setPosition(size.width / 2, size.height / 2);
        // The negative z keeps the background behind the labels and the caret, which are added
        // without one.
        addChild(background, -1);
    }
    fontFile_ = placeholderFontFile_ = defaultFontFile();
    refreshLabels();

    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](Touch* touch, Event*) {
        // Worked out at the time of the touch, so a box that has moved or been scaled since
        // answers at its current place.
        Rect box = getNodeToWorldTransform().applyToRect(Rect(0, 0, size_.width, size_.height));
        if (box.containsPoint(touch->getLocation())) return true;
        closeKeyboard();  // a tap elsewhere ends editing, and is left to whoever is there
        return false;
    };
    // Editing starts on release, and only if the finger is still on the box; a drag that leaves it
    // opens nothing.
    touchListener_->onTouchEnded = [this](Touch* touch, Event*) {
        Rect box = getNodeToWorldTransform().applyToRect(Rect(0, 0, size_.width, size_.height));
        if (box.containsPoint(touch->getLocation())) openKeyboard();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener_, this);
    keyListener_ = EventListenerKeyboard::create();
    keyListener_->onKeyPressed = [this](KeyCode key, Event*) { onKey(key); };
    dispatcher->addEventListenerWithSceneGraphPriority(keyListener_, this);
    return true;
}

// ---- look

RefPtr<Label> EditBox::makeLabel(const std::string& fontFile, float fontSize, const Color3B& color) {
    RefPtr<Label> label = Label::createWithTTF("", fontFile, fontSize);
    // The box works without a label: its users test for null, and refreshLabels() tries to make it
    // again on its next call.
    if (!label) return nullptr;
    label->setAnchorPoint(Vec2(0.0f, 0.5f));
    label->setPosition(kTextInsetX, size_.height / 2);
    label->setColor(color);
    addChild(label);
    return label;
}

void EditBox::setDumpMasked(bool masked) {
    dumpMasked_ = masked;
    if (textLabel_) textLabel_->setDumpMasked(masked);
}

// Brings labels and caret in line with the text, fonts and editing state, so callers change those
// fields first and then call this. Missing parts are made here, which lets a font change simply
// drop its label.
void EditBox::refreshLabels() {
    if (!textLabel_) {
        textLabel_ = makeLabel(fontFile_, fontSize_, fontColor_);
        // Passed on to every new label; otherwise a change of font would lose the mask.
        if (textLabel_) textLabel_->setDumpMasked(dumpMasked_);
    }
    if (!placeholderLabel_)
        placeholderLabel_ = makeLabel(placeholderFontFile_, placeholderFontSize_, placeholderColor_);
    if (textLabel_) {
        textLabel_->setString(text_);
        textLabel_->setVisible(!text_.empty());
    }
    if (placeholderLabel_) {
        placeholderLabel_->setString(placeholder_);
        placeholderLabel_->setVisible(text_.empty());
    }
    float textEnd = kTextInsetX;
    if (textLabel_) {
        // While typing, the end of a long text stays in view; otherwise its start does.
        float width = text_.empty() ? 0.0f : textLabel_->getContentSize().width;
        float room = size_.width - 2 * kTextInsetX - kCaretWidth;
        // In a box 200 wide, room is 200 - 12 - 2 = 186. A text 250 wide then starts at 6 + 186 -
        // 250 = -58 and ends at 192, which leaves space for the caret; visit() clips what sticks
        // out on the left.
        float x = editing_ && width > room ? kTextInsetX + room - width : kTextInsetX;
        textLabel_->setPositionX(x);
        textEnd = x + width;
    }
    if (!caret_) {
        caret_ = LayerColor::create(Color4B(fontColor_, 255), kCaretWidth, fontSize_);
        // Starts hidden; only openKeyboard() and its blink timer show it.
        caret_->setVisible(false);
        addChild(caret_);
    }
    caret_->setColor(fontColor_);
    caret_->setContentSize(Size(kCaretWidth, fontSize_));
    caret_->setPosition(textEnd + 1.0f, (size_.height - fontSize_) / 2);
}

const Label* EditBox::getShownLabel() const {
    return text_.empty() ? placeholderLabel_.get() : textLabel_.get();
}

// Text set from code bypasses the input mode and the length limit, and the delegate is not told,
// unlike with insertText().
void EditBox::setText(const std::string& text) {
    text_ = text;
    refreshLabels();
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refreshLabels();
}

void EditBox::setFont(const std::string& fontFile, float fontSize) {
    fontFile_ = fontFile.empty() ? defaultFontFile() : fontFile;
    fontSize_ = fontSize;
    // Labels are made for one font; a new font needs a new label.
    if (textLabel_) textLabel_->removeFromParent();
    // refreshLabels() makes a label only when the pointer is null, so removing it from the tree
    // alone would not be enough.
    textLabel_ = nullptr;
    refreshLabels();
}

void EditBox::setFontColor(const Color3B& color) {
    fontColor_ = color;
    if (textLabel_) textLabel_->setColor(color);
}

void EditBox::setPlaceholderFont(const std::string& fontFile, float fontSize) {
    placeholderFontFile_ = fontFile.empty() ? defaultFontFile() : fontFile;
    placeholderFontSize_ = fontSize;
    if (placeholderLabel_) placeholderLabel_->removeFromParent();
    placeholderLabel_ = nullptr;
    refreshLabels();
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    placeholderColor_ = color;
    if (placeholderLabel_) placeholderLabel_->setColor(color);
}

// ---- editing

void EditBox::openKeyboard() {
    // A tap on a box already being edited neither restarts the blink nor tells the delegate twice.
    if (editing_) return;
    editing_ = true;
    // Needs editing_ already set, since that decides which end of a long text is in view.
    refreshLabels();
    caret_->setVisible(true);
    schedule([this](float) { caret_->setVisible(!caret_->isVisible()); }, kCaretBlinkSeconds, kCaretKey);
    TextInput::getInstance().attach(this);
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::closeKeyboard() {
    if (!editing_) return;
    editing_ = false;
    unschedule(kCaretKey);
    caret_->setVisible(false);
    refreshLabels();
    TextInput::getInstance().detach(this);
    // Told last, when editing_ is already false, so a delegate that calls closeKeyboard() again
    // returns at once.
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

// Ends editing before the base class runs, so a box that leaves the scene is detached from
// TextInput and its delegate still gets the end call.
void EditBox::onExit() {
    closeKeyboard();
    Node::onExit();
}

void EditBox::visit(Renderer& renderer, const Transform& parentToWorld) {
    if (!isVisible()) return;
    Transform world = parentToWorld * getNodeToParentTransform();
    // Lives until the end of this method, so the clip covers the drawing of all children and is
    // then lifted.
    ClipScope clip(renderer, world.applyToRect(Rect(0, 0, size_.width, size_.height)));
    // Takes the parent's transform, not `world`, which already includes this node's own.
    if (!clip.isEmpty()) Node::visit(renderer, parentToWorld);
}

bool EditBox::accepts(uint32_t cp) const {
    if (cp < 0x20 || cp == 0x7F) return false;  // one line: no newlines, no control characters
    bool digit = cp >= '0' && cp <= '9';
    switch (inputMode_) {
        case InputMode::NUMERIC:
            return digit;
        case InputMode::DECIMAL:
            return digit || cp == '.';
        case InputMode::PHONE_NUMBER:
            return digit || cp == '+' || cp == '-' || cp == ' ' || cp == '*' || cp == '#';
        case InputMode::EMAIL_ADDRESS:
        case InputMode::URL:
            // Printable ASCII without the space, 0x21 to 0x7E.
            return cp > ' ' && cp < 0x7F;
        default:
            return true;
    }
}

// Characters are judged one by one, so refused ones drop out and the rest still goes in: "a1b2" in
// NUMERIC mode adds "12". The delegate is told once per call, and not at all when nothing was
// added.
void EditBox::insertText(const std::string& utf8) {
    if (!editing_) return;
    size_t count = countCodePoints(text_);
    bool changed = false;
    forEachCodePoint(utf8, [&](const std::string& bytes, uint32_t cp) {
        // A maxLength_ of 0 or less means no limit. The count covers the text already there.
        if (!accepts(cp) || (maxLength_ > 0 && count >= static_cast<size_t>(maxLength_))) return;
        text_ += bytes;
        ++count;
        changed = true;
    });
    if (!changed) return;
    refreshLabels();
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

void EditBox::deleteBackward() {
    if (!editing_ || text_.empty()) return;
    // Steps back over continuation bytes to the lead byte, so a whole character goes: in 61 C3 A9
    // the erase starts at index 1 and leaves 61.
    size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
    text_.erase(end);
    refreshLabels();
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

void EditBox::pressReturn() {
    if (!editing_) return;
    // Closing first means the delegate hears of the end of editing before the return, and may open
    // a box again from editBoxReturn().
    closeKeyboard();
    if (delegate_) delegate_->editBoxReturn(this);
}

void EditBox::onKey(KeyCode key) {
    if (!editing_) return;
    if (key == KeyCode::KEY_BACKSPACE) {
        deleteBackward();
    } else if (key == KeyCode::KEY_ENTER) {
        pressReturn();
    } else if (!TextInput::getInstance().hasPlatformTextEvents()) {
        // Keys supply characters only when the platform sends no text events; with both, each
        // letter would be inserted twice.
        bool shift = Director::getInstance()->getEventDispatcher()->isKeyDown(KeyCode::KEY_SHIFT);
        char c = charForKey(key, shift);
        if (c) insertText(std::string(1, c));
    }
}

}  // namespace eng
