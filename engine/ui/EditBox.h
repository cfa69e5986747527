#pragma once
// A one-line text field: a stretchable background, the text (or a placeholder while empty),
// and typing while it is being edited. A tap on it starts editing; a tap elsewhere or the
// return key ends it. Length limits count characters (UTF-8 code points), not bytes. While
// editing, a caret blinks after the text, and text wider than the box shows its end.

#include <string>

#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/ui/EditBoxDelegate.h"

namespace eng {

class EditBox : public Node {
public:
    // The values the phone keyboards use.
    enum class KeyboardReturnType { DEFAULT = 0, DONE = 1, SEND = 2, SEARCH = 3, GO = 4, NEXT = 5 };
    enum class InputMode {
        ANY = 0,
        EMAIL_ADDRESS = 1,
        NUMERIC = 2,
        PHONE_NUMBER = 3,
        URL = 4,
        DECIMAL = 5,
        SINGLE_LINE = 6
    };

    // `background` (a nine-slice sprite, say; may be null) is stretched to `size`.
    static RefPtr<EditBox> create(const Size& size, const RefPtr<Node>& background);
    bool initWithSizeAndBackground(const Size& size, const RefPtr<Node>& background);

    // Set as given (not cut to the maximum length); the delegate is not told.
    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }

    void setFont(const std::string& fontFile, float fontSize);
    void setFontName(const std::string& fontFile) { setFont(fontFile, fontSize_); }
    void setFontSize(float fontSize) { setFont(fontFile_, fontSize); }
    void setFontColor(const Color3B& color);
    void setPlaceholderFont(const std::string& fontFile, float fontSize);
    void setPlaceholderFontSize(float fontSize) { setPlaceholderFont(placeholderFontFile_, fontSize); }
    void setPlaceholderFontColor(const Color3B& color);
    // The font used when none is set: a system font.
    static void setDefaultFontFile(const std::string& fontFile);

    // Characters the player may type; 0 or less: no limit.
    void setMaxLength(int length) { maxLength_ = length; }
    int getMaxLength() const { return maxLength_; }
    void setReturnType(KeyboardReturnType type) { returnType_ = type; }
    KeyboardReturnType getReturnType() const { return returnType_; }
    void setInputMode(InputMode mode) { inputMode_ = mode; }
    InputMode getInputMode() const { return inputMode_; }
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }

    // --- editing
    void openKeyboard();
    void closeKeyboard();
    bool isEditing() const { return editing_; }
    // Typed text: characters the input mode does not allow and those past the maximum length
    // are dropped.
    void insertText(const std::string& utf8);
    void deleteBackward();
    // The return key: editing ends, then the delegate hears editBoxReturn.
    void pressReturn();

    // The typed text stays out of headless dumps (each character dumps as '*').
    void setDumpMasked(bool masked);

    // What the box shows now (the text, or the placeholder while the text is empty).
    const Label* getShownLabel() const;

    void onExit() override;
    // Text wider than the box is cut off at its edges.
    void visit(Renderer& renderer, const Transform& parentToWorld) override;

protected:
    EditBox() = default;

private:
    void refreshLabels();
    RefPtr<Label> makeLabel(const std::string& fontFile, float fontSize, const Color3B& color);
    bool accepts(uint32_t codePoint) const;
    void onKey(KeyCode key);

    Size size_;
    std::string text_;
    std::string placeholder_;
    std::string fontFile_;
    float fontSize_ = 20.0f;
    Color3B fontColor_ = Color3B::WHITE;
    std::string placeholderFontFile_;
    float placeholderFontSize_ = 20.0f;
    Color3B placeholderColor_ = Color3B::GRAY;
    int maxLength_ = 0;
    KeyboardReturnType returnType_ = KeyboardReturnType::DEFAULT;
    InputMode inputMode_ = InputMode::ANY;
    EditBoxDelegate* delegate_ = nullptr;
    bool editing_ = false;
    bool dumpMasked_ = false;

    RefPtr<Label> textLabel_;
    RefPtr<Label> placeholderLabel_;
    RefPtr<LayerColor> caret_;  // blinks after the text while editing
    RefPtr<EventListenerTouchOneByOne> touchListener_;
    RefPtr<EventListenerKeyboard> keyListener_;
};

}  // namespace eng
