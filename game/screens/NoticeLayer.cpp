// The notice box of the login scene: the text in a one-cell scrolling table and one button.

#include "game/screens/NoticeLayer.h"

#include "engine/actions/Actions.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "game/common/GameSettings.h"
#include "game/common/Global.h"
#include "game/common/MyButton.h"
#include "game/common/MyDialogBox.h"
#include "game/common/MyTableView.h"
#include "game/screens/LoginScene.h"
#include "game/screens/Modal.h"
#include "game/screens/UiSound.h"

namespace {

constexpr float kPopSeconds = 0.3f;
// Also the table's width; the label wraps at 700, which leaves at least 50 free on either side in
// the cell.
constexpr float kCellWidth = 800;
const char* const kFont = "fonts/SIMHEI.TTF";

// The notice text as the cell shows it; its height sizes the cell.
eng::RefPtr<eng::Label> noticeLabel(const std::string& text) {
    // Measuring and showing both build their label here, so the measured height matches the
    // wrapping on screen.
    auto label = eng::Label::createWithTTF(text, kFont, 60);
    if (!label) return nullptr;
    // Chinese breaks between any two characters; the service's Latin texts keep their words whole.
    label->setMaxLineWidth(700);
    label->setLineHeight(80);
    label->setColor(eng::Color3B(166, 166, 166));
    return label;
}

}  // namespace

eng::RefPtr<NoticeLayer> NoticeLayer::create(int kind, const std::string& text) {
    eng::RefPtr<NoticeLayer> layer(new NoticeLayer());
    if (!layer->init(kind, text)) return nullptr;
    return layer;
}

// Fails only when the layer or the dialog box cannot be made; a missing backdrop is tolerated. The
// text and the dialog pointer must be set before addTableView, which uses both.
bool NoticeLayer::init(int kind, const std::string& text) {
    if (!eng::Layer::init()) return false;
    this->text = text;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    Modal::addBackdrop(this);
    auto box = MyDialogBox::create(1, "box02.png", eng::Size(1000, 130), "box07.png", eng::Size(1000, 700),
                                   Global::readXml(72), 64);
    if (!box) return false;
    box->setPosition(win.width / 2, win.height / 2);
    addChild(box);
    dialog = box.get();
    addTableView();

    // Every kind except 2 gets the acknowledging button with caption 73; kind 2 gets caption 74
    // and the download link.
    const bool acknowledge = kind != 2;
    auto button = MyButton::create("box09.png", Global::readXml(acknowledge ? 73 : 74), eng::Size(250, 90),
                                   42, eng::Color3B::WHITE);
    if (button) {
        if (acknowledge) {
            button->setCallback([this](eng::Ref* sender) { sureCallback(sender); });
        } else {
            button->setCallback([this](eng::Ref* sender) { newCallback(sender); });
        }
        button->setPosition(0, -310);
        auto menu = eng::Menu::create();
        menu->setPosition(0, 0);
        menu->addChild(button);
        dialog->addChild(menu);
    }

    // Modal: every touch stops here, also where the box does not cover the screen.
    Modal::swallowTouches(this);
    return true;
}

void NoticeLayer::addTableView() {
    auto table = MyTableView::create(this, eng::Size(kCellWidth, 400), 1);
    if (!table) return;
    table->setDirection(eng::ScrollView::Direction::VERTICAL);
    table->setAnchorPoint(eng::Vec2(0, 0));
    // With the anchor at the lower left corner, the 800 x 400 view spans x -330 to 470 and y -200
    // to 200 in the dialog's space.
    table->setPosition(-330, -200);
    table->setDelegate(this);
    dialog->addChild(table);
    table->reloadData();
}

// Builds a label just to measure it. At a line height of 80, three lines need about 240 and fit
// the 400 high view, while seven need about 560 and scroll.
eng::Size NoticeLayer::tableCellSizeForIndex(eng::TableView*, ptrdiff_t) {
    auto label = noticeLabel(text);
    return eng::Size(kCellWidth, label ? label->getContentSize().height : 0);
}

eng::RefPtr<eng::TableViewCell> NoticeLayer::tableCellAtIndex(eng::TableView* table, ptrdiff_t idx) {
    // A reused cell needs no refilling: there is a single row, and its text is set once, in init.
    if (auto reused = table->dequeueCell()) return reused;
    auto cell = eng::TableViewCell::create();
    if (auto label = noticeLabel(text)) {
        const eng::Size size = tableCellSizeForIndex(table, idx);
        label->setPosition(size.width / 2, size.height / 2);
        cell->addChild(label);
    }
    return cell;
}

ptrdiff_t NoticeLayer::numberOfCellsInTableView(eng::TableView*) {
    return 1;
}

void NoticeLayer::tableCellTouched(eng::TableView*, eng::TableViewCell*) {}

void NoticeLayer::sureCallback(eng::Ref*) {
    UiSound::click();
    // The login menu may have been disabled while the version check ran, so acknowledging enables
    // it again. If another scene is running, the cast gives null and the box just closes.
    if (auto* login = dynamic_cast<LoginScene*>(eng::Director::getInstance()->getRunningScene())) {
        login->setLoginMenuEnabled(true);
    }
    moveOut();
}

// Leaves the box up and the login menu as it was, so the prompt still covers the login screen
// after the address has been opened.
void NoticeLayer::newCallback(eng::Ref*) {
    UiSound::click();
    if (eng::Application* app = eng::Application::getInstance())
        app->openURL(GameSettings::getString("newVersionUrl"));
}

// Starts the dialog at a tenth of its size; the easing carries it slightly past full size before
// it settles. Needs the dialog that init stored.
void NoticeLayer::moveIn() {
    dialog->setScale(0.1f);
    dialog->runAction(eng::EaseBackOut::create(eng::ScaleTo::create(kPopSeconds, 1.0f)));
}

// Shrinks and fades the dialog together for 0.3 seconds, and only then removes the whole layer,
// which takes the backdrop and the touch listener with it. Until that moment touches are still
// swallowed, even if the login menu is already enabled.
void NoticeLayer::moveOut() {
    dialog->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::EaseBackIn::create(eng::ScaleTo::create(kPopSeconds, 0.1f)),
                           eng::FadeOut::create(kPopSeconds)),
        eng::CallFunc::create([this] { removeFromParent(); })));
}
