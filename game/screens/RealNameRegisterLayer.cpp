// The registration dialog: three edit boxes, the send rules and the masked display.

#include "game/screens/RealNameRegisterLayer.h"

#include <vector>

#include "engine/scene/Menu.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "game/common/Global.h"
#include "game/common/MyButton.h"
#include "game/common/MyDialogBox.h"
#include "game/profile/MySqlite.h"
#include "game/screens/Modal.h"
#include "game/screens/PopUp.h"
#include "game/screens/UiSound.h"

namespace {

// Collects a name and a card number, stores both through the local database object and has it send
// them to the server. The dialog node comes first in init(), because the helpers add their
// children to it, and showRegistered() runs after the boxes exist, because it rewrites their
// placeholders. On a tap of the send button, sendCallback() checks the name, then the number,
// stores both, masks the number on screen and closes the dialog. The raw node pointers own
// nothing: the scene tree keeps the dialog and its boxes alive.
constexpr int kTitleText = 39;
constexpr int kNameText = 19;
constexpr int kCardText = 20;
constexpr int kPhoneText = 22;
constexpr int kSendText = 40;
constexpr int kSentText = 21;
const char* const kFont = "fonts/SIMHEI.TTF";

// Empty, or beginning with a space: the player typed nothing real.
bool isBlank(const std::string& text) {
    // Only the first byte is judged: " Li" counts as blank, "Li " does not.
    return text.empty() || text[0] == ' ';
}

// The UTF-8 characters of text.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (unsigned char c : text) {
        // UTF-8 continuation bytes look like 10xxxxxx and join the current character; any other
        // byte starts a new one. The bytes C3 A9 31 thus give two entries, "é" and "1". The
        // empty() test gives back() an entry to work on when the text begins with a continuation
        // byte.
        if ((c & 0xC0) != 0x80 || out.empty()) out.emplace_back();
        out.back() += static_cast<char>(c);
    }
    return out;
}

}  // namespace

eng::RefPtr<RealNameRegisterLayer> RealNameRegisterLayer::create() {
    eng::RefPtr<RealNameRegisterLayer> layer(new RealNameRegisterLayer());
    if (!layer->init()) return nullptr;
    return layer;
}

bool RealNameRegisterLayer::init() {
    if (!eng::Layer::init()) return false;
    Modal::addBackdrop(this);
    auto box = Modal::centredDialog(Global::readXml(kTitleText));
    if (!box) return false;
    addChild(box, 0, kDialogTag);
    dialog = box.get();
    const std::pair<const char*, eng::Vec2> pictures[] = {{"realname01.png", {0, 95}},
                                                          {"realname02.png", {-200, -80}}};
    for (const auto& [frame, position] : pictures) {
        if (auto sprite = eng::Sprite::createWithSpriteFrameName(frame)) {
            sprite->setPosition(position);
            dialog->addChild(sprite);
        }
    }
    // The returned reference may go at once, since addEditBox() has already added the box to the
    // dialog. It is null when the box could not be made, so later users test it.
    nameBox = addEditBox(eng::Vec2(160, -20), kNameText).get();
    auto card = addEditBox(eng::Vec2(160, -76), kCardText);
    cardBox = card.get();
    if (cardBox) cardBox->setDumpMasked(true);
    addEditBox(eng::Vec2(160, -135), kPhoneText);
    addMenu();
    showRegistered();
    // Nothing behind the dialog reacts while it is open.
    Modal::swallowTouches(this);
    return true;
}

eng::RefPtr<eng::EditBox> RealNameRegisterLayer::addEditBox(const eng::Vec2& position, int placeholderText) {
    auto background = eng::NineSliceSprite::createWithSpriteFrameName("realnamebox.png");
    auto box = eng::EditBox::create(eng::Size(240, 35), background);
    if (!box) return nullptr;
    box->setPosition(position);
    box->setFont(kFont, 25);
    box->setFontColor(eng::Color3B::WHITE);
    box->setPlaceholderFont(kFont, 25);
    box->setPlaceholderFontColor(eng::Color3B::BLACK);
    box->setPlaceHolder(Global::readXml(placeholderText));
    box->setMaxLength(kMaxLength);
    box->setReturnType(eng::EditBox::KeyboardReturnType::GO);
    box->setInputMode(eng::EditBox::InputMode::ANY);
    box->setDelegate(this);
    dialog->addChild(box);
    return box;
}

void RealNameRegisterLayer::addMenu() {
    auto menu = eng::Menu::create();
    menu->setPosition(0, 0);
    if (auto send = MyButton::create("box09.png", Global::readXml(kSendText), eng::Size(210, 70), 32,
                                     eng::Color3B::WHITE)) {
        send->setPosition(0, -210);
        send->setCallback([this](eng::Ref* sender) { sendCallback(sender); });
        menu->addChild(send);
    }
    if (auto close = PopUp::clickButton("exit02.png", [this] { moveOut(); })) {
        const eng::Size size = dialog->getContentSize();
        // Positions in the dialog count from its middle, so half its size is the top-right corner:
        // 800 by 600 gives (400, 300).
        close->setPosition(size.width / 2, size.height / 2);
        menu->addChild(close);
    }
    dialog->addChild(menu);
}

// A registration sent earlier shows, masked, where the boxes are empty.
void RealNameRegisterLayer::showRegistered() {
    MySqlite* db = MySqlite::getInstance();
    std::string cardName, cardId;
    db->openSqlite();
    const bool registered = db->getRealName(cardName, cardId);
    db->closeSqlite();
    if (!registered) return;
    // The masked values go into the placeholders, not the text. sendCallback() reads the text, so
    // stars from an earlier registration are not taken for new input.
    if (nameBox) nameBox->setPlaceHolder(maskName(cardName));
    if (cardBox) cardBox->setPlaceHolder(maskCardId(cardId));
}

void RealNameRegisterLayer::moveIn() {
    PopUp::moveIn(dialog);
}

void RealNameRegisterLayer::moveOut() {
    PopUp::moveOut(dialog, this);
}

void RealNameRegisterLayer::sendCallback(eng::Ref*) {
    UiSound::click();
    if (!nameBox || !cardBox) return;
    const std::string name = nameBox->getText();
    const std::string cardId = cardBox->getText();
    // The name is judged first, so with both boxes blank only the name tip appears. Either return
    // leaves the dialog open and the typed text in place.
    if (isBlank(name)) {
        Global::getTip(TipKind::NAME_EMPTY);
        return;
    }
    if (isBlank(cardId)) {
        Global::getTip(TipKind::ID_NUMBER_EMPTY);
        return;
    }
    MySqlite* db = MySqlite::getInstance();
    db->openSqlite();
    // sendUserInfoToServer() takes no arguments, so both values must be set before it is called.
    db->setCardId(cardId);
    db->setCardName(name);
    db->sendUserInfoToServer();
    db->closeSqlite();
    // Sent: from here on the number is only shown masked, also while the dialog shrinks away.
    cardBox->closeKeyboard();
    cardBox->setText(maskCardId(cardId));
    moveOut();
    Global::showInfo(Global::readXml(kSentText));
}

std::string RealNameRegisterLayer::maskCardId(const std::string& cardId) {
    constexpr size_t kShown = 4;
    const std::vector<std::string> chars = characters(cardId);
    // A fixed run of stars: the mask tells neither the number nor its length.
    std::string masked = "******";
    // Besides hiding a short number, this return keeps the unsigned subtraction below from
    // wrapping round. With eight characters, "12345678", the loop starts at index 4 and gives
    // "******5678".
    if (chars.size() <= kShown) return masked;
    for (size_t i = chars.size() - kShown; i < chars.size(); ++i) masked += chars[i];
    return masked;
}

std::string RealNameRegisterLayer::maskName(const std::string& name) {
    const std::vector<std::string> chars = characters(name);
    std::string masked;
    // Here the stars do follow the length: "Anna" becomes "A***", and an empty name stays empty.
    // Working on characters, not bytes, keeps a multi-byte first letter whole.
    for (size_t i = 0; i < chars.size(); ++i) masked += i == 0 ? chars[i] : "*";
    return masked;
}
