// RankingListLayer: opening (four requests), the first build once they are in, the two boards'
// cells, paging when the table is pulled past its end, head pictures, the own place, closing.

#include "game/screens/RankingListLayer.h"

#include <algorithm>

#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/scene/AtlasLabel.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/common/Global.h"
#include "game/common/MyTableView.h"
#include "game/online/NetworkUtil.h"
#include "game/profile/MySqlite.h"
#include "game/screens/CellText.h"
#include "game/screens/Modal.h"
#include "game/screens/PanelParts.h"
#include "game/screens/PopUp.h"
#include "game/screens/RankingListCell.h"
#include "game/screens/UiSound.h"

namespace {

const char* const kFont = "fonts/SIMHEI.TTF";
const eng::Color3B kGrey(150, 150, 150);
const eng::Size kPanelSize(1720, 770);
// The 505 shows about 3.7 rows of 135. Placed at (55, 175), the table ends at 680, under the
// captions at 728, and stays clear of the own-place bar, whose top is at 155.
const eng::Size kTableSize(1610, 505);
constexpr float kCaptionY = 728;
constexpr int kLenCaption = 51;
constexpr int kKillsCaption = 50;
constexpr float kMyHeadSize = 80;

eng::RefPtr<eng::AtlasLabel> digits(int value) {
    return eng::AtlasLabel::create(std::to_string(value), "number/62.png", 16, 24, '0');
}

eng::Texture2D* defaultHead() {
    return eng::TextureCache::getInstance().addImage(MySqlite::kDefaultHead);
}

}  // namespace

eng::RefPtr<RankingListLayer> RankingListLayer::create() {
    eng::RefPtr<RankingListLayer> layer(new RankingListLayer());
    if (!layer->init()) return nullptr;
    return layer;
}

bool RankingListLayer::init() {
    if (!eng::Layer::init()) return false;
    UserInfo* user = UserInfo::getInstance();
    // The reply lists live in UserInfo and outlast this layer, so they are emptied before the
    // requests go out; old rows would otherwise be taken as part of the first page.
    user->lenTop.clear();
    user->killsTop.clear();
    if (NetworkUtil* net = NetworkUtil::getInstance()) {
        // The visit is opened before its requests and closed again in onExit. Without a
        // NetworkUtil the layer still opens, with no rows asked for.
        net->openScreenVisit(kTag);
        net->userTop("len", "0");
        net->userTop("breakNum", "0");
        net->userTopPos("len", user->uid);
        net->userTopPos("breakNum", user->uid);
    }
    // The panel must exist before the tab and exit button are hung on it and before moveIn scales
    // it.
    addBackGround();
    addBackMenu();
    moveIn();
    Modal::swallowTouches(this);
    Modal::closeOnBackKey(this, [this] { moveOut(); });
    return true;
}

// ---- building

void RankingListLayer::addBackGround() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    panel = PanelParts::addPanel(this, kPanelSize, eng::Vec2(win.width / 2, win.height / 2 + 26));
    // Without a panel the later building steps return early too, and moveOut removes the layer
    // directly.
    if (!panel) return;
    const struct {
        int caption;
        float x;
    } columns[] = {{80, 150}, {81, 460}, {kLenCaption, 1200}};
    for (const auto& column : columns) {
        auto caption = eng::Label::createWithTTF(Global::readXml(column.caption), kFont, 32);
        caption->setPosition(column.x, kCaptionY);
        panel->addChild(caption);
        // Kept because lenCallback rewrites this caption when the tab switches; the other two fit
        // both boards.
        if (column.caption == kLenCaption) valueHeader = caption.get();
    }
}

void RankingListLayer::addBackMenu() {
    currentTab = kLenTab;
    if (!panel) return;
    // The lambda reads tabToggle when pressed, by which time the assignment on this line is done.
    tabToggle = PanelParts::addTab(panel, 67, 68, [this] { lenCallback(tabToggle); });
    // Nothing to switch to until both boards are built.
    if (tabToggle) tabToggle->setEnabled(false);
    PanelParts::addExit(panel, -100, [this] { moveOut(); });
}

void RankingListLayer::initRanklist() {
    // Cleared before the check on built, so that a failed later page lets the player pull for
    // another.
    requestPending = false;
    // A later failed kills page lands here as well; the boards are built once.
    if (built) return;
    built = true;
    UserInfo* user = UserInfo::getInstance();
    // The rows are taken before the tables are made, because addTable loads its cells at once.
    takeRows(user->lenTop, lenRows, true);
    takeRows(user->killsTop, killsRows, false);
    addRankingList();
    addMyInfo();
    if (tabToggle) tabToggle->setEnabled(true);
}

void RankingListLayer::addRankingList() {
    if (!panel) return;
    // Should loading raise a scroll callback, lenTable is still null then, so scrollViewDidScroll
    // finds no match and asks for no page.
    lenTable =
        PanelParts::addTable(panel, this, kTableSize, kLenTab, eng::Vec2(55, 175), currentTab == kLenTab);
    killsTable =
        PanelParts::addTable(panel, this, kTableSize, kKillsTab, eng::Vec2(55, 175), currentTab == kKillsTab);
}

void RankingListLayer::addMyInfo() {
    if (!panel) return;
    auto bar = eng::NineSliceSprite::createWithSpriteFrameName("box08.png");
    if (!bar) return;
    bar->setContentSize(eng::Size(1640, 140));
    bar->setPosition(kPanelSize.width / 2, 85);
    panel->addChild(bar);
    // Half the bar's height of 140. The bar's left edge is at 40 and the table's at 55, so the
    // head at 255 here lines up with the one at 240 in a cell: both are at 295 in the panel.
    const float middle = 70;
    auto stencil = eng::Sprite::createWithSpriteFrameName("headbox01.png");
    if (stencil) stencil->setScale(kMyHeadSize / stencil->getContentSize().width);
    if (auto clip = eng::ClippingNode::create(stencil)) {
        clip->setInverted(false);
        clip->setAlphaThreshold(0.1f);
        clip->setPosition(255, middle);
        if (auto head = MySqlite::getInstance()->getMySelfHead()) {
            Global::setHeadScale(head.get(), eng::Size(kMyHeadSize, kMyHeadSize));
            clip->addChild(head);
        }
        bar->addChild(clip);
    }
    if (auto frame = eng::Sprite::createWithSpriteFrameName("headbox02.png")) {
        frame->setPosition(255, middle);
        bar->addChild(frame, 1);
    }
    if (auto name = eng::Label::createWithTTF(CellText::clip(UserInfo::getInstance()->name, 64), kFont, 32)) {
        name->setAnchorPoint(eng::Vec2(0, 0.5f));
        name->setPosition(330, middle);
        name->setColor(kGrey);
        CellText::fitWidth(name.get(), RankingListCell::kNameWidth);
        bar->addChild(name);
    }
    // The zeros are placeholders that addMyRankingList replaces below. If either label fails, both
    // members stay null and later updates skip them.
    auto rank = digits(0);
    auto value = digits(0);
    if (!rank || !value) return;
    rank->setPosition(100, middle);
    value->setPosition(1180, middle);
    bar->addChild(rank);
    bar->addChild(value);
    myRankLabel = rank.get();
    myValueLabel = value.get();
    addMyRankingList();
}

// The own place and value on the board of the tab shown.
void RankingListLayer::addMyRankingList() {
    UserInfo* user = UserInfo::getInstance();
    const bool lengthBoard = currentTab == kLenTab;
    const int rank = lengthBoard ? user->myLenRank : user->myKillsRank;
    const int value = lengthBoard ? user->len : user->breakNum;
    if (myRankLabel) myRankLabel->setString(std::to_string(rank));
    if (myValueLabel) myValueLabel->setString(std::to_string(value));
}

// ---- rows

void RankingListLayer::takeRows(std::vector<UserInfo::UserData>& arrived,
                                std::vector<UserInfo::UserData>& rows, bool lengthBoard) {
    const char* board = lengthBoard ? "len" : "breakNum";
    for (const UserInfo::UserData& row : arrived) {
        // The rest of a page is dropped once the board is full: with 98 rows held and 10 new ones
        // arriving, two are added.
        if (rows.size() >= kMaxRows) break;
        // The uid is what tells players apart here and ties a row to its head, so a row without
        // one cannot be used.
        if (row.uid.empty()) continue;
        const int value = lengthBoard ? row.len : row.breakNum;
        // Both ends are allowed: 0 and 9999999 stay, -1 and 10000000 are dropped.
        if (value < 0 || value > kMaxValue) {
            eng::log("rankList: %s row with value %d out of 0..%d; dropped", board, value, kMaxValue);
            continue;
        }
        // A page that overlaps what is shown (the board moved meanwhile) adds only new players.
        const bool shown = std::any_of(
            rows.begin(), rows.end(), [&row](const UserInfo::UserData& have) { return have.uid == row.uid; });
        if (shown) {
            eng::log("rankList: %s row already on the board; dropped", board);
            continue;
        }
        rows.push_back(row);
        getHeadFromServer(row.uid);
    }
    // Emptied even when rows were dropped or left over, so that no page is taken twice.
    arrived.clear();
}

// Both lists can be taken each time: one that got no reply is empty and adds nothing.
void RankingListLayer::sendItemToRankingList() {
    UserInfo* user = UserInfo::getInstance();
    takeRows(user->lenTop, lenRows, true);
    takeRows(user->killsTop, killsRows, false);
}

void RankingListLayer::request() {
    requestPending = false;
    // A page that comes before the first build stays in UserInfo, where initRanklist will pick it
    // up.
    if (!built) return;
    // The sizes from before the merge show which board grew, and by how much its table must be
    // shifted.
    const size_t lenBefore = lenRows.size(), killsBefore = killsRows.size();
    // Each page goes to the board that asked for it, also when the tab was switched meanwhile.
    sendItemToRankingList();
    if (lenRows.size() != lenBefore) reloadKeepingRows(lenTable, lenBefore);
    if (killsRows.size() != killsBefore) reloadKeepingRows(killsTable, killsBefore);
}

void RankingListLayer::reloadKeepingRows(MyTableView* table, size_t rowsBefore) {
    if (!table) return;
    // Read before reloadData, which may move the container.
    const float y = table->getContentOffset().y;
    table->reloadData();
    if (rowsBefore == 0) return;  // an empty table starts at its first row
    // The table's tag is also its tab number, so it finds the right rows. Rows are only ever
    // appended during a visit; the unsigned subtraction below relies on that.
    const size_t rowsNow = rowsOf(table->getTag()).size();
    // The rows in view stay where they were; the new ones follow below.
    const float grown = static_cast<float>(rowsNow - rowsBefore) * kCellHeight;
    // The offset is the container's lower edge, so added height must be taken off to hold the top
    // still. With 10 rows pulled to y = 30, the top is at 30 + 1350 = 1380; 10 more rows give y =
    // 30 - 1350 = -1320, and -1320 + 2700 is again 1380.
    table->setContentOffset(eng::Vec2(0, y - grown));
}

// ---- heads

void RankingListLayer::getHeadFromServer(const std::string& uid) {
    // One entry serves both boards, so a player listed on each is looked up once.
    for (const auto& head : heads) {
        if (head.uid == uid) return;
    }
    UserInfo::Head head = MySqlite::getInstance()->getHead(uid);
    if (head.texture) heads.push_back(head);
}

void RankingListLayer::headsArrived() {
    eng::Texture2D* fallback = defaultHead();
    MySqlite* db = MySqlite::getInstance();
    bool changed = false;
    for (auto& head : heads) {
        // An entry that still has the default picture is waiting for its own; the others are
        // finished.
        if (head.texture != fallback) continue;
        // Only a picture now on the device: asking the service again would repeat every request.
        const std::string file = MySqlite::getHeadFileName(head.uid);
        if (file.empty() || !db->isFileExist(file.c_str())) continue;
        if (eng::Texture2D* picture =
                eng::TextureCache::getInstance().addImage(MySqlite::getHeadPath(head.uid))) {
            // If loading fails the default stays, and the next call tries this entry again.
            head.texture = picture;
            changed = true;
        }
    }
    if (!changed) return;
    // Same row counts: the tables keep their offsets.
    if (lenTable) lenTable->reloadData();
    if (killsTable) killsTable->reloadData();
}

// ---- tables

eng::Size RankingListLayer::cellSizeForTable(eng::TableView*) {
    return eng::Size(kTableSize.width, kCellHeight);
}

ptrdiff_t RankingListLayer::numberOfCellsInTableView(eng::TableView* table) {
    if (table->getTag() == kLenTab) return static_cast<ptrdiff_t>(lenRows.size());
    if (table->getTag() == kKillsTab) return static_cast<ptrdiff_t>(killsRows.size());
    return 0;
}

eng::RefPtr<eng::TableViewCell> RankingListLayer::tableCellAtIndex(eng::TableView* table, ptrdiff_t idx) {
    const bool lengthBoard = table->getTag() == kLenTab;
    const auto& rows = lengthBoard ? lenRows : killsRows;
    // Cells are taken back from the table that asks, so a reused one already has the value tag of
    // its board.
    eng::RefPtr<RankingListCell> cell(dynamic_cast<RankingListCell*>(table->dequeueCell().get()));
    if (!cell)
        cell =
            RankingListCell::create(cellSizeForTable(table), lengthBoard ? RankingListCell::kLenValueTag
                                                                         : RankingListCell::kKillsValueTag);
    // An index outside the rows gets a cell that is not filled, rather than a read past the
    // vector's end.
    if (!cell || idx < 0 || static_cast<size_t>(idx) >= rows.size()) return cell;
    const UserInfo::UserData& row = rows[static_cast<size_t>(idx)];
    eng::Texture2D* texture = nullptr;
    for (const auto& head : heads) {
        if (head.uid == row.uid) texture = head.texture;
    }
    // Index 0 is place 1. A player without an entry in heads passes null, which leaves the frame
    // empty.
    cell->setRow(static_cast<int>(idx) + 1, row.name, lengthBoard ? row.len : row.breakNum, texture);
    return cell;
}

void RankingListLayer::tableCellTouched(eng::TableView*, eng::TableViewCell*) {}

void RankingListLayer::scrollViewDidScroll(eng::ScrollView* view) {
    MyTableView* shown = tableOf(currentTab);
    // Scrolling of the hidden table is ignored. The comparison also ends the call while the shown
    // table is still null, before it is used below.
    if (requestPending || !built || view != shown) return;
    // Where the container rests at the end: 0, or above it when the rows do not fill the view.
    const float rest = std::max(0.0f, shown->getViewSize().height - shown->getContainerSize().height);
    // With 10 rows (1350 high) rest is 0, so y must pass 20; with 2 rows (270 high) rest is 505 -
    // 270 = 235, so y must pass 255.
    if (shown->getContainer()->getPositionY() - rest <= kPullToPage) return;
    const size_t n = rowsOf(currentTab).size();
    if (n >= kMaxRows) return;
    UserInfo* user = UserInfo::getInstance();
    (currentTab == kLenTab ? user->lenTop : user->killsTop).clear();
    NetworkUtil* net = NetworkUtil::getInstance();
    if (!net) return;
    // Sends the number of rows kept so far, as the opening requests send "0".
    net->userTop(currentTab == kLenTab ? "len" : "breakNum", std::to_string(n));
    // Scroll callbacks keep coming during one pull; this flag holds them to a single request until
    // a reply or clearRequestPending resets it.
    requestPending = true;
}

// ---- tab, opening and closing

void RankingListLayer::lenCallback(eng::Ref*) {
    UiSound::click();
    // Flips its own value and does not read the tab's index. The two agree because both start on
    // the length board and change once per press.
    currentTab = currentTab == kLenTab ? kKillsTab : kLenTab;
    const bool lengthBoard = currentTab == kLenTab;
    if (lenTable) lenTable->setVisible(lengthBoard);
    if (killsTable) killsTable->setVisible(!lengthBoard);
    if (valueHeader) valueHeader->setString(Global::readXml(lengthBoard ? kLenCaption : kKillsCaption));
    // Must follow the change of currentTab, which decides whose place and value are shown.
    addMyRankingList();
}

void RankingListLayer::moveIn() {
    PopUp::moveIn(panel);
}

void RankingListLayer::moveOut() {
    // The exit button and the back key both close; a second press finds the panel shrinking.
    if (panel) {
        PopUp::moveOut(panel, this);
    } else {
        // With no panel there is no shrink to wait for, so the layer leaves at once.
        removeFromParent();
    }
}

void RankingListLayer::onEnter() {
    eng::Layer::onEnter();
    // Done here and not in init, because the layer has no parent until it is added to one.
    PopUp::lockMenu(getParent(), true);
}

void RankingListLayer::onExit() {
    PopUp::lockMenu(getParent(), false);
    // The next visit starts from nothing (here, not at destruction: a new board may be open by then).
    UserInfo* user = UserInfo::getInstance();
    user->lenTop.clear();
    user->killsTop.clear();
    // The own places are reset with the rows, so that the next visit does not start with the
    // places of this one.
    user->myLenRank = UserInfo::kInitialLenRank;
    user->myKillsRank = UserInfo::kInitialKillsRank;
    // Replies still on their way belong to this visit: they are dropped.
    if (NetworkUtil* net = NetworkUtil::getInstance()) net->closeScreenVisit(kTag);
    eng::Layer::onExit();
}
