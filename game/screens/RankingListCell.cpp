/*
 * Builds a leaderboard row once and refills it as the table reuses it. init lays out the lasting
 * parts: background, head frame, name and value. setRow then rewrites the texts and rebuilds the
 * place mark and head picture, whose nodes differ from row to row. The parts are found again by
 * their child tags, so a tag must stay unique within the cell.
 */
#include "game/screens/RankingListCell.h"

#include "engine/scene/AtlasLabel.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "game/common/Global.h"
#include "game/screens/CellText.h"

namespace {

constexpr float kRankX = 95;
constexpr float kHeadX = 240;
constexpr float kNameX = 310;
constexpr float kValueX = 1160;
constexpr size_t kMaxNameChars = 64;  // before measuring: a long name is cut cheaply first

eng::RefPtr<eng::AtlasLabel> digits(int value) {
    return eng::AtlasLabel::create(std::to_string(value), "number/62.png", 16, 24, '0');
}

}  // namespace

eng::RefPtr<RankingListCell> RankingListCell::create(const eng::Size& size, int valueTag) {
    eng::RefPtr<RankingListCell> cell(new RankingListCell());
    if (!cell->init(size, valueTag)) return nullptr;
    return cell;
}

bool RankingListCell::init(const eng::Size& size, int valueTag) {
    if (!eng::TableViewCell::init()) return false;
    setContentSize(size);
    middleY = size.height / 2;
    if (auto background = eng::NineSliceSprite::createWithSpriteFrameName("box06.png")) {
        // The 25 taken off is the gap between rows: a cell 135 high gets a background of 110, from
        // 12.5 to 122.5.
        background->setContentSize(eng::Size(size.width, size.height - 25));
        background->setPosition(size.width / 2, middleY);
        addChild(background, 0, kBackgroundTag);
    }
    if (auto frame = eng::Sprite::createWithSpriteFrameName("headbox02.png")) {
        frame->setPosition(kHeadX, middleY);
        // Order 1 keeps the frame above the head, which setRow adds later at order 0.
        addChild(frame, 1);
    }
    if (auto name = eng::Label::createWithTTF("", CellText::kFont, 32)) {
        // Anchored at its left edge, the name grows to the right from kNameX whatever its length.
        name->setAnchorPoint(eng::Vec2(0, 0.5f));
        name->setPosition(kNameX, middleY);
        name->setColor(CellText::kColour);
        addChild(name, 0, kNameTag);
    }
    if (auto value = digits(0)) {
        value->setPosition(kValueX, middleY);
        addChild(value, 0, valueTag);
    }
    return true;
}

void RankingListCell::setRow(int place, const std::string& name, int value, eng::Texture2D* head) {
    // A reused cell gives up the old row's mark and head.
    for (int tag : {kRankTag, kHeadBoxTag}) {
        // Without this a reused cell would pile a new mark and head on the old ones.
        if (getChildByTag(tag)) removeChildByTag(tag);
    }
    addRank(place);
    addHeadBox(head);
    if (auto* label = dynamic_cast<eng::Label*>(getChildByTag(kNameTag))) {
        label->setString(CellText::clip(name, kMaxNameChars));
        CellText::fitWidth(label, kNameWidth);
    }
    // A cell holds one of these two tags, the one given to init, so trying both fills either
    // board's value.
    for (int tag : {kLenValueTag, kKillsValueTag}) {
        if (auto* label = dynamic_cast<eng::AtlasLabel*>(getChildByTag(tag)))
            label->setString(std::to_string(value));
    }
}

void RankingListCell::addRank(int place) {
    static const char* const kMedals[] = {"first.png", "silver.png", "bronze.png"};
    eng::RefPtr<eng::Node> mark;
    // Place 1 takes kMedals[0] and place 3 kMedals[2]; place 4 and any number outside 1 to 3 is
    // written in digits.
    if (place >= 1 && place <= 3) {
        mark = eng::Sprite::createWithSpriteFrameName(kMedals[place - 1]);
    } else {
        mark = digits(place);
    }
    if (!mark) return;
    mark->setPosition(kRankX, middleY);
    addChild(mark, 0, kRankTag);
}

void RankingListCell::addHeadBox(eng::Texture2D* head) {
    auto stencil = eng::Sprite::createWithSpriteFrameName("headbox01.png");
    // Scales the round mask to 80 across: a picture 100 wide would get 0.8.
    if (stencil) stencil->setScale(kHeadSize / stencil->getContentSize().width);
    auto clip = eng::ClippingNode::create(stencil);
    if (!clip) return;
    clip->setInverted(false);
    // Stencil pixels with alpha at or below 0.1 do not count, so the head is cut to the drawn
    // shape and not to the picture's rectangle.
    clip->setAlphaThreshold(0.1f);
    clip->setPosition(kHeadX, middleY);
    if (head) {
        if (auto picture = eng::Sprite::createWithTexture(head)) {
            Global::setHeadScale(picture.get(), eng::Size(kHeadSize, kHeadSize));
            clip->addChild(picture);
        }
    }
    addChild(clip, 0, kHeadBoxTag);
}
