/*
 * Builds one table row in two steps, because the table reuses its rows. Creation adds the
 * background, an empty text and, for an activity, the reward button in its own menu; filling then
 * sets size, text, button state and tap action for one entry, and runs again when the row is
 * reused. The parts are found by tag or through the kept button pointer, and a part that could not
 * be created is skipped.
 */
#include "game/screens/ActivityCell.h"

#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/NineSliceSprite.h"
#include "game/common/Global.h"
#include "game/common/MyButton.h"
#include "game/screens/CellText.h"

namespace {

constexpr int kTakeCaption = 44;
constexpr int kTakenCaption = 45;
constexpr float kTextX = 50;
constexpr float kButtonX = 1400;

}  // namespace

eng::RefPtr<ActivityCell> ActivityCell::create(bool activity) {
    eng::RefPtr<ActivityCell> cell(new ActivityCell());
    if (!cell->init(activity)) return nullptr;
    return cell;
}

bool ActivityCell::init(bool isActivity) {
    if (!eng::TableViewCell::init()) return false;
    activity = isActivity;
    if (auto background = eng::NineSliceSprite::createWithSpriteFrameName("box06.png")) {
        addChild(background, 0, kBackgroundTag);
    }
    if (auto text = createText("", activity ? kActivityTextWidth : kNoticeTextWidth)) {
        text->setAnchorPoint(eng::Vec2(0, 0.5f));
        addChild(text, 0, kTextTag);
    }
    if (activity) {
        auto take = MyButton::create("box09.png", Global::readXml(kTakeCaption), eng::Size(210, 70), 32,
                                     eng::Color3B::WHITE);
        if (take) {
            auto menu = eng::Menu::create();
            // With the menu at the cell's origin, the button position set in setEntry counts from
            // the cell's corner.
            menu->setPosition(0, 0);
            menu->addChild(take);
            addChild(menu, 1, kMenuTag);
            button = take.get();
        }
    }
    return true;
}

eng::RefPtr<eng::Label> ActivityCell::createText(const std::string& text, float maxWidth) {
    auto label = eng::Label::createWithTTF(CellText::clip(text, kMaxTextChars), CellText::kFont, 40);
    if (!label) return nullptr;
    label->setColor(CellText::kColour);
    // Chinese breaks between any two characters; the service's Latin texts keep their words whole.
    label->setMaxLineWidth(maxWidth);
    label->setLineHeight(65);
    return label;
}

void ActivityCell::setEntry(const eng::Size& size, const std::string& text, bool taken,
                            std::function<void()> take) {
    setContentSize(size);
    const float middle = size.height / 2;
    if (eng::Node* background = getChildByTag(kBackgroundTag)) {
        // The background leaves 10 free above and below: in a row 165 high it is 145 high.
        background->setContentSize(eng::Size(size.width, size.height - 20));
        background->setPosition(size.width / 2, middle);
    }
    if (auto* label = dynamic_cast<eng::Label*>(getChildByTag(kTextTag))) {
        label->setString(CellText::clip(text, kMaxTextChars));
        // Activity rows have a fixed height, so their text is fitted to it; notice rows are sized
        // from their text instead.
        if (activity) CellText::fitLines(label, kActivityLines);
        label->setPosition(kTextX, middle);
    }
    if (!button) return;
    button->setPosition(kButtonX, middle);
    button->setContent(Global::readXml(taken ? kTakenCaption : kTakeCaption));
    button->setEnabled(!taken);
    // Replaces the action of the entry shown before. Calling an empty std::function would throw,
    // hence the check.
    button->setCallback([take](eng::Ref*) {
        if (take) take();
    });
}
