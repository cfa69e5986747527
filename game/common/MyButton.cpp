// MyButton: the four shapes and the press, release and disabled behaviour.

#include "game/common/MyButton.h"

#include <cstdio>

#include "engine/actions/ScaleTo.h"
#include "engine/scene/AtlasLabel.h"
#include "engine/scene/Label.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"

namespace {

// Price tag layout, in points.
constexpr float kBuyWidth = 165.0f;
constexpr float kBuyHeight = 60.0f;
constexpr float kBuyPriceOffsetX = -30.0f;  // from the middle
constexpr float kBuyIconOffsetX = 45.0f;
// With these offsets the price is centred at 82.5 - 30 = 52.5 and the icon at 82.5 + 45 = 127.5,
// so a 60 wide icon covers 97.5 to 157.5 and stays inside the 165 wide tag.
constexpr float kBuyIconWidth = 60.0f;
constexpr const char* kBuyBackground = "box09.png";
constexpr const char* kDigitAtlas = "number/57.png";
constexpr int kDigitWidth = 18;
constexpr int kDigitHeight = 27;
// The two halves of a tab overlap by this much.
constexpr float kTabOverlap = 45.0f;

// The anchor is set to the middle so that centre can be passed straight in, whatever the length of
// the text. Returns null when the label can't be made, so callers test the result before adding
// it.
eng::RefPtr<eng::Label> makeCaption(const std::string& text, int fontSize, const eng::Color3B& color,
                                    const eng::Vec2& centre) {
    eng::RefPtr<eng::Label> label =
        eng::Label::createWithTTF(text, MyButton::kFontFile, static_cast<float>(fontSize));
    if (!label) return nullptr;
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setPosition(centre);
    label->setColor(color);
    return label;
}

}  // namespace

// ---- factories

eng::RefPtr<MyButton> MyButton::create(const std::string& frameName) {
    // The local reference owns the button while its init runs; when init returns false the caller
    // gets null instead of a half-built button.
    eng::RefPtr<MyButton> button(new MyButton());
    return button->initWithFrame(frameName) ? button : nullptr;
}

eng::RefPtr<MyButton> MyButton::create(const std::string& frameName, const std::string& text,
                                       const eng::Size& size, int fontSize, const eng::Color3B& color) {
    eng::RefPtr<MyButton> button(new MyButton());
    return button->initWithText(frameName, text, size, fontSize, color) ? button : nullptr;
}

eng::RefPtr<MyButton> MyButton::createWithBuy(int price, const std::string& currencyFrame) {
    eng::RefPtr<MyButton> button(new MyButton());
    return button->initWithBuy(price, currencyFrame) ? button : nullptr;
}

eng::RefPtr<MyButton> MyButton::createWithToggle(const ButtonText& first, const ButtonText& second,
                                                 bool firstOnTop) {
    eng::RefPtr<MyButton> button(new MyButton());
    return button->initWithToggle(first, second, firstOnTop) ? button : nullptr;
}

// ---- shapes

bool MyButton::initWithSize(const eng::Size& size) {
    // Shared first step of all the shapes. It has to succeed before a shape adds anything, because
    // it creates the content node that the pictures and captions are added to.
    if (!initWithCallback(nullptr)) return false;
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    setContentSize(size);
    eng::RefPtr<eng::Node> node = eng::Node::create();
    node->setContentSize(size);
    // The button's grey and fades reach its pictures and caption through this node.
    node->setCascadeColorEnabled(true);
    node->setCascadeOpacityEnabled(true);
    addChild(node);
    // A plain pointer: the child list keeps the node alive, so whoever removes the node must also
    // reset content, as setNode does.
    content = node.get();
    // Calls the base version by name, so the colour swap in this class's setEnabled plays no part
    // while the button is being built.
    MenuItem::setEnabled(true);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

bool MyButton::initWithFrame(const std::string& frameName) {
    // A missing frame is reported by the engine; the button is then empty, not null.
    eng::RefPtr<eng::Sprite> sprite = eng::Sprite::createWithSpriteFrameName(frameName);
    eng::Size size = sprite ? sprite->getContentSize() : eng::Size();
    if (!initWithSize(size)) return false;
    if (sprite) {
        sprite->setPosition(eng::Vec2(size.width / 2, size.height / 2));
        content->addChild(sprite);
    }
    return true;
}

// The size argument decides the button's size and the background is stretched to it. A missing
// background or label doesn't fail the init; without a label, caption stays null and setContent
// does nothing.
bool MyButton::initWithText(const std::string& frameName, const std::string& text, const eng::Size& size,
                            int fontSize, const eng::Color3B& color) {
    if (!initWithSize(size)) return false;
    eng::Vec2 centre(size.width / 2, size.height / 2);
    if (eng::RefPtr<eng::NineSliceSprite> background =
            eng::NineSliceSprite::createWithSpriteFrameName(frameName)) {
        background->setContentSize(size);
        background->setPosition(centre);
        content->addChild(background);
    }
    if (eng::RefPtr<eng::Label> label = makeCaption(text, fontSize, color, centre)) {
        content->addChild(label);
        caption = label.get();
    }
    return true;
}

bool MyButton::initWithBuy(int price, const std::string& currencyFrame) {
    eng::Size size(kBuyWidth, kBuyHeight);
    if (!initWithSize(size)) return false;
    float middleY = kBuyHeight / 2;
    if (auto background = eng::NineSliceSprite::createWithSpriteFrameName(kBuyBackground)) {
        background->setContentSize(size);
        background->setPosition(eng::Vec2(kBuyWidth / 2, middleY));
        content->addChild(background);
    }
    // Room for any 32-bit price: the longest, "-2147483648", takes 11 characters and the
    // terminator.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", price);
    if (auto priceLabel = eng::AtlasLabel::create(digits, kDigitAtlas, kDigitWidth, kDigitHeight, '0')) {
        priceLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        priceLabel->setColor(eng::Color3B::WHITE);
        priceLabel->setPosition(eng::Vec2(kBuyWidth / 2 + kBuyPriceOffsetX, middleY));
        content->addChild(priceLabel);
        caption = priceLabel.get();
    }
    if (auto icon = eng::Sprite::createWithSpriteFrameName(currencyFrame)) {
        icon->setPosition(eng::Vec2(kBuyWidth / 2 + kBuyIconOffsetX, middleY));
        // One factor for both axes keeps the icon's proportions: a 120 wide picture gets 0.5. The
        // width test avoids dividing by zero.
        if (icon->getContentSize().width > 0) icon->setScale(kBuyIconWidth / icon->getContentSize().width);
        content->addChild(icon);
    }
    return true;
}

bool MyButton::initWithToggle(const ButtonText& first, const ButtonText& second, bool firstOnTop) {
    // Two halves 120 wide give 120 + 120 - 45 = 195. The second is then centred at 120 - 45 + 60 =
    // 135 and covers 75 to 195, sharing 75 to 120 with the first. The height comes from the first
    // half alone.
    eng::Size size(first.size.width + second.size.width - kTabOverlap, first.size.height);
    if (!initWithSize(size)) return false;
    addTabHalf(first, eng::Vec2(first.size.width / 2, first.size.height / 2), firstOnTop);
    addTabHalf(second,
               eng::Vec2(first.size.width - kTabOverlap + second.size.width / 2, second.size.height / 2),
               false);
    return true;
}

// Background and label get the same z, so a half is raised together with its text. The labels
// aren't stored in caption, so setContent doesn't change a tab's texts.
void MyButton::addTabHalf(const ButtonText& half, const eng::Vec2& centre, bool onTop) {
    int z = onTop ? 1 : 0;
    if (auto background = eng::NineSliceSprite::createWithSpriteFrameName(half.frameName)) {
        background->setContentSize(half.size);
        background->setPosition(centre);
        background->setRotation(half.rotation);
        content->addChild(background, z);
    }
    if (auto label = makeCaption(half.text, half.fontSize, half.color, centre)) content->addChild(label, z);
}

// ---- content

void MyButton::setNode(eng::Node* node) {
    // The old content is removed before the pointers are cleared. With a null node the button
    // stays empty and keeps its previous size.
    if (content != nullptr) removeChild(content, true);
    // The caption lived inside the old content; it is gone with it.
    content = nullptr;
    caption = nullptr;
    if (node == nullptr) return;
    setContentSize(node->getContentSize());
    node->setAnchorPoint(eng::Vec2(0, 0));
    node->setPosition(eng::Vec2(0, 0));
    addChild(node);
    content = node;
}

// The two label classes are told apart by cast. A null caption fails both casts, so the call does
// nothing on a picture button, on a tab or after setNode.
void MyButton::setContent(const std::string& text) {
    if (auto* label = dynamic_cast<eng::Label*>(caption)) {
        label->setString(text);
    } else if (auto* atlas = dynamic_cast<eng::AtlasLabel*>(caption)) {
        atlas->setString(text);
    }
}

// ---- press and enable

void MyButton::setEnabled(bool enabled) {
    // Colours change only on a real change of state. Without this test a second disable would save
    // the grey as enabledColour, and enabling would then restore grey.
    if (enabled != isEnabled()) {
        if (!enabled) {
            enabledColour = getColor();
            setColor(disabledColour);
        } else {
            setColor(enabledColour);
        }
    }
    // Comes last because the comparison above needs the old state from isEnabled.
    MenuItem::setEnabled(enabled);
}

void MyButton::selected() {
    if (!isEnabled()) return;
    MenuItem::selected();
    // Pressed again while the release animation runs: that animation's start is still the rest.
    if (getActionByTag(kPressActionTag) != nullptr) {
        stopActionByTag(kPressActionTag);
    } else {
        // Read only when no press animation is running. Taken halfway through a release, at 0.95
        // say, it would make 0.95 the new rest and the next press would shrink to 0.855, so quick
        // taps would wear the button down.
        restScale = getScale();
    }
    auto shrink = eng::ScaleTo::create(kPressSeconds, restScale * kPressScale);
    // The shrink and the release share this tag, so each can find and stop the other.
    shrink->setTag(kPressActionTag);
    runAction(shrink);
}

void MyButton::unselected() {
    if (!isEnabled()) return;
    MenuItem::unselected();
    // The shrink may still be running after a short tap; it is stopped so that two actions don't
    // drive the scale at once. The way back starts from whatever scale was reached and ends at
    // restScale.
    stopActionByTag(kPressActionTag);
    auto back = eng::ScaleTo::create(kPressSeconds, restScale);
    back->setTag(kPressActionTag);
    runAction(back);
}

void MyButton::activate() {
    if (!isEnabled()) return;
    // Ends every action on the button, not just the press animation, and the next line jumps to
    // the rest scale, so the button is at full size before the base class activates it.
    stopAllActions();
    setScale(restScale);
    MenuItem::activate();
}
