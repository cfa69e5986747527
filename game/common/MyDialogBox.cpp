// MyDialogBox: title bar, body and caption laid out around the panel's centre.

#include "game/common/MyDialogBox.h"

#include "engine/scene/Label.h"
#include "engine/scene/NineSliceSprite.h"
#include "game/common/MyButton.h"

namespace {
constexpr float kLeftCaptionInset = 50.0f;  // points in from the panel's left edge
}

eng::RefPtr<MyDialogBox> MyDialogBox::create(int titleAlign, const std::string& titleFrame,
                                             const eng::Size& titleSize, const std::string& bodyFrame,
                                             const eng::Size& bodySize, const std::string& titleText,
                                             int fontSize) {
    eng::RefPtr<MyDialogBox> box(new MyDialogBox());
    if (!box->initWithBox(titleAlign, titleFrame, titleSize, bodyFrame, bodySize, titleText, fontSize)) {
        return nullptr;
    }
    return box;
}

// Positions are measured from the panel's centre. With a 600 x 60 title and a 600 x 400 body the
// total height is 460: the title is centred at y = 230 - 30 = 200 and covers 170 to 230, the body
// is centred at -30 and covers -230 to 170.
bool MyDialogBox::initWithBox(int titleAlign, const std::string& titleFrame, const eng::Size& titleSize,
                              const std::string& bodyFrame, const eng::Size& bodySize,
                              const std::string& titleText, int fontSize) {
    if (!init()) return false;
    // The panel's width is the title bar's; the body's width doesn't enter the content size.
    float width = titleSize.width;
    float totalHeight = titleSize.height + bodySize.height;
    setContentSize(eng::Size(width, totalHeight));
    eng::Vec2 titleCentre(0, totalHeight / 2 - titleSize.height / 2);

    if (auto title = eng::NineSliceSprite::createWithSpriteFrameName(titleFrame)) {
        title->setContentSize(titleSize);
        title->setPosition(titleCentre);
        addChild(title, 0, kTitleTag);
    }
    // The body's top edge meets the title bar's bottom edge.
    if (auto body = eng::NineSliceSprite::createWithSpriteFrameName(bodyFrame)) {
        body->setContentSize(bodySize);
        body->setPosition(eng::Vec2(0, -titleSize.height / 2));
        addChild(body, 0, kBodyTag);
    }
    auto caption = eng::Label::createWithTTF(titleText, MyButton::kFontFile, static_cast<float>(fontSize));
    if (caption) {
        caption->setColor(eng::Color3B::WHITE);
        if (titleAlign == kAlignCentre) {
            caption->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            caption->setPosition(titleCentre);
        } else if (titleAlign == kAlignLeft) {
            caption->setAnchorPoint(eng::Vec2(0, 0.5f));
            // The left edge lies at -width / 2, so a 600 wide panel starts its caption at 50 - 300
            // = -250. The left-middle anchor makes longer texts grow to the right.
            caption->setPosition(eng::Vec2(kLeftCaptionInset - width / 2, titleCentre.y));
        }
        addChild(caption, 0, kCaptionTag);
    }
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MyDialogBox::setDialogBoxScale(float scale) {
    // The scale is set, not multiplied: 0.8 applied twice is still 0.8. Only children present at
    // the call are reached, so content is added first, and it must not use the three reserved tags
    // or it is skipped. Positions stay as they were.
    for (const auto& child : getChildren()) {
        int tag = child->getTag();
        if (tag == kBodyTag || tag == kTitleTag || tag == kCaptionTag) continue;
        child->setScale(scale);
    }
}
