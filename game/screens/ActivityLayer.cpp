// ActivityLayer: opening (the activity list asked for), the two tabs and their cells, read marks,
// taking a reward, closing.

#include "game/screens/ActivityLayer.h"

#include <algorithm>
#include <climits>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "game/common/Global.h"
#include "game/common/MyButton.h"
#include "game/common/MyTableView.h"
#include "game/online/NetworkUtil.h"
#include "game/profile/MySqlite.h"
#include "game/screens/ActivityCell.h"
#include "game/screens/Modal.h"
#include "game/screens/PanelParts.h"
#include "game/screens/PopUp.h"
#include "game/screens/StartScene.h"
#include "game/screens/UiSound.h"

namespace {

const eng::Size kPanelSize(1720, 690);
const eng::Size kTableSize(1610, 600);
constexpr float kActivityRowHeight = 165;
// The cell's background takes 20 less than the row, so 60 of this remains around the text: a text
// 130 high gives a row of 210, a background of 190 and 30 free above and below.
constexpr float kNoticeRowPadding = 80;  // around the text of a notice row
constexpr int kNoticeType = 5;

}  // namespace

eng::RefPtr<ActivityLayer> ActivityLayer::create() {
    eng::RefPtr<ActivityLayer> layer(new ActivityLayer());
    if (!layer->init()) return nullptr;
    return layer;
}

bool ActivityLayer::init() {
    if (!eng::Layer::init()) return false;
    if (NetworkUtil* net = NetworkUtil::getInstance()) {
        net->openScreenVisit(kTag);
        net->activityInfo();
    }
    // This step sets panel and has to come first: the tables, the tab and the exit button are
    // skipped when panel is null.
    addBackGround();
    addTableView();
    addBackMenu();
    Modal::swallowTouches(this);
    Modal::closeOnBackKey(this, [this] { moveOut(); });
    return true;
}

// ---- building

void ActivityLayer::addBackGround() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    panel = PanelParts::addPanel(this, kPanelSize, eng::Vec2(win.width / 2, win.height / 2 + 60));
}

void ActivityLayer::addTableView() {
    if (!panel) return;
    // Both tables have the same size and place in the panel, so rewardNoticeCallback has to hide
    // one whenever it shows the other.
    activityTable = PanelParts::addTable(panel, this, kTableSize, kActivityTableTag, eng::Vec2(55, 40), true);
    noticeTable = PanelParts::addTable(panel, this, kTableSize, kNoticeTableTag, eng::Vec2(55, 40), false);
}

void ActivityLayer::addBackMenu() {
    currentTab = kActivityTab;
    if (!panel) return;
    // The lambda reads tabToggle when it is tapped, by which time the assignment on this line is
    // done.
    tabToggle = PanelParts::addTab(panel, 64, 65, [this] { rewardNoticeCallback(tabToggle); });
    PanelParts::addExit(panel, -150, [this] { moveOut(); });
}

// ---- entries

void ActivityLayer::addEntry(std::vector<UserInfo::PrizeInfo>& list, const UserInfo::PrizeInfo& entry,
                             const char* what) {
    // For a gold entry propType is the amount paid. Both ends of the range are accepted, so
    // getRewardCallback adds only amounts from 0 to kMaxGoldReward.
    if (entry.type == UserInfo::PrizeInfo::Kind::GOLD &&
        (entry.propType < 0 || entry.propType > kMaxGoldReward)) {
        eng::log("activityInfo: %s %d pays %d gold, out of 0..%d; dropped", what, entry.id, entry.propType,
                 kMaxGoldReward);
        return;
    }
    // A second list (an older request's reply) repeats entries already shown.
    const bool listed = std::any_of(
        list.begin(), list.end(), [&entry](const UserInfo::PrizeInfo& have) { return have.id == entry.id; });
    // The first entry with an id wins. Entries are only appended here, so the index held by a
    // cell's tap action still names the same entry; the tables show the new ones after
    // reloadTables.
    if (listed || list.size() >= kMaxEntries) return;
    list.push_back(entry);
}

void ActivityLayer::addNotice(const UserInfo::PrizeInfo& entry) {
    addEntry(notices, entry, "notice");
}

void ActivityLayer::addActivity(const UserInfo::PrizeInfo& entry) {
    addEntry(activities, entry, "activity");
}

// Stores marks only for entries without one, so a reward already taken is not set back to 0: with
// entries 4 and 9 and a mark for 4, only 9 is written. Answers true when nothing was left to
// store.
bool ActivityLayer::markRead(const std::vector<UserInfo::PrizeInfo>& list, int isGet) {
    std::vector<UserInfo::PrizeInfo> unread;
    for (const auto& entry : list) {
        if (!isReadReward(entry.id)) unread.push_back(entry);
    }
    if (unread.empty()) return true;
    MySqlite* db = MySqlite::getInstance();
    const bool written = db->openSqlite() && db->recordReadPrizes(unread, isGet);
    db->closeSqlite();
    if (!written) {
        eng::log("activity: read marks not stored; they are tried again next time");
        return false;
    }
    // The list in memory follows only after the database write succeeded; after a failure the
    // entries still count as unread and the next call tries them again.
    for (auto entry : unread) {
        entry.isGet = isGet;
        entry.prizeDesc.clear();
        readPrizes.push_back(entry);
    }
    return true;
}

// Has to run after the activities were added, since it marks those in the list. The stored marks
// are loaded first so that markRead can tell old entries from new ones; if the database does not
// open, the marks in memory stay as they are.
void ActivityLayer::initPrizeList() {
    MySqlite* db = MySqlite::getInstance();
    if (db->openSqlite()) readPrizes = db->getAllReadPrizeInfo();
    db->closeSqlite();
    // Seeing an activity here is what marks it read.
    markRead(activities, 0);
}

void ActivityLayer::reloadTables() {
    if (activityTable) activityTable->reloadData();
    if (noticeTable) noticeTable->reloadData();
}

bool ActivityLayer::isReadReward(int id) const {
    return std::any_of(readPrizes.begin(), readPrizes.end(),
                       [id](const UserInfo::PrizeInfo& prize) { return prize.id == id; });
}

// A mark in readPrizes means read; only isGet 1 means taken. An entry without a mark is neither.
bool ActivityLayer::isGetReward(int id) const {
    for (const auto& prize : readPrizes) {
        if (prize.id == id) return prize.isGet == 1;
    }
    return false;
}

// Does nothing for an id without a mark, which is why getRewardCallback adds the mark before
// calling this.
void ActivityLayer::setPrizeGet(int id, int value) {
    for (auto& prize : readPrizes) {
        if (prize.id == id) {
            prize.isGet = value;
            return;
        }
    }
}

// ---- taking a reward

void ActivityLayer::getRewardCallback(eng::Ref*, ActivityCell*, size_t index) {
    if (index >= activities.size()) return;
    const UserInfo::PrizeInfo entry = activities[index];
    // A second tap on a reward already taken (the button greys out with the first) takes nothing.
    if (isGetReward(entry.id)) return;
    UiSound::click();
    UserInfo* user = UserInfo::getInstance();
    // Only gold with promptly 1 is added to the balance here. Other gold entries and the other
    // kinds just get the taken mark.
    const bool paysNow = entry.type == UserInfo::PrizeInfo::Kind::GOLD && entry.promptly == 1;
    // The new balance, not the amount, and empty when nothing is paid. The sum is made in long
    // long and capped: 2147483600 + 100 becomes 2147483647 instead of overflowing int.
    std::optional<int> gold;
    if (paysNow)
        gold = static_cast<int>(
            std::min<long long>(static_cast<long long>(user->goldNum) + entry.propType, INT_MAX));

    // Gold and the taken mark are stored together before anything is shown.
    MySqlite* db = MySqlite::getInstance();
    const MySqlite::Claim claim = db->openSqlite() ? db->claimPrize(entry, gold) : MySqlite::Claim::FAILED;
    db->closeSqlite();
    // Nothing in memory has changed yet, so the button stays active and the player can try again.
    if (claim == MySqlite::Claim::FAILED) {
        Global::showInfo(Global::readXml(kSaveFailedCaption));
        return;
    }
    if (!isReadReward(entry.id)) {
        UserInfo::PrizeInfo mark = entry;
        mark.prizeDesc.clear();
        readPrizes.push_back(mark);
    }
    setPrizeGet(entry.id, 1);
    // A claim that neither failed nor came back as TAKEN still greys out the button, but it pays
    // no gold, shows no message and is not reported to the service.
    if (claim == MySqlite::Claim::TAKEN) {
        if (paysNow) {
            user->goldNum = *gold;
            // The database was closed after the claim, so it is opened again for this call.
            if (db->openSqlite()) db->sendUserInfoToServer();
            db->closeSqlite();
            Global::showInfo(Global::readXml(14) + std::to_string(entry.propType) + Global::readXml(75));
        } else if (entry.type == UserInfo::PrizeInfo::Kind::GOLD) {
            Global::showInfo(Global::readXml(76));
        }
        if (NetworkUtil* net = NetworkUtil::getInstance()) net->saveUserPrize(user->uid, entry.id);
    }
    if (activityTable) {
        // The reload redraws the button as taken; saving and restoring the offset keeps the list
        // where the player had scrolled it.
        const eng::Vec2 offset = activityTable->getContentOffset();
        activityTable->reloadData();
        activityTable->setContentOffset(offset);
    }
}

// ---- tabs

void ActivityLayer::rewardNoticeCallback(eng::Ref*) {
    // One button switches both ways, with currentTab telling which table is showing.
    // noticesRecorded turns true only when the marks were stored, so after a failed write the next
    // switch to the notices tries again.
    UiSound::click();
    if (currentTab == kActivityTab) {
        if (activityTable) activityTable->setVisible(false);
        if (noticeTable) noticeTable->setVisible(true);
        currentTab = kNoticeTab;
        // Notices are read (and nothing is to be taken) once the player looked at them.
        if (!noticesRecorded) noticesRecorded = markRead(notices, 1);
    } else {
        if (activityTable) activityTable->setVisible(true);
        if (noticeTable) noticeTable->setVisible(false);
        currentTab = kActivityTab;
    }
}

// ---- tables

eng::Size ActivityLayer::tableCellSizeForIndex(eng::TableView* table, ptrdiff_t idx) {
    if (table->getTag() != kNoticeTableTag) return eng::Size(kTableSize.width, kActivityRowHeight);
    if (idx < 0 || static_cast<size_t>(idx) >= notices.size())
        return eng::Size(kTableSize.width, kNoticeRowPadding);
    // Lays the text out with the same function, font and width as the cell, so the measured height
    // matches what the row will show.
    auto text =
        ActivityCell::createText(notices[static_cast<size_t>(idx)].prizeDesc, ActivityCell::kNoticeTextWidth);
    const float height = text ? text->getContentSize().height : 0;
    return eng::Size(kTableSize.width, height + kNoticeRowPadding);
}

ptrdiff_t ActivityLayer::numberOfCellsInTableView(eng::TableView* table) {
    if (table->getTag() == kActivityTableTag) return static_cast<ptrdiff_t>(activities.size());
    if (table->getTag() == kNoticeTableTag) return static_cast<ptrdiff_t>(notices.size());
    return 10;
}

eng::RefPtr<eng::TableViewCell> ActivityLayer::tableCellAtIndex(eng::TableView* table, ptrdiff_t idx) {
    const bool activityRow = table->getTag() == kActivityTableTag;
    const auto& list = activityRow ? activities : notices;
    // Each table hands back its own used cells, so a reused cell already has the right form, with
    // or without a button; setEntry then overwrites what it showed.
    eng::RefPtr<ActivityCell> cell(dynamic_cast<ActivityCell*>(table->dequeueCell().get()));
    if (!cell) cell = ActivityCell::create(activityRow);
    // An index outside the list gets an unfilled cell, or null if none could be created.
    if (!cell || idx < 0 || static_cast<size_t>(idx) >= list.size()) return cell;
    const size_t index = static_cast<size_t>(idx);
    const UserInfo::PrizeInfo& entry = list[index];
    ActivityCell* target = cell.get();
    // The action keeps the index, not the entry; getRewardCallback checks it against the list
    // again at the tap.
    cell->setEntry(tableCellSizeForIndex(table, idx), entry.prizeDesc, activityRow && isGetReward(entry.id),
                   [this, target, index] { getRewardCallback(target->getButton(), target, index); });
    return cell;
}

// A tap on the row itself does nothing; rewards are taken through the button's own callback.
void ActivityLayer::tableCellTouched(eng::TableView*, eng::TableViewCell*) {}

// ---- opening and closing

void ActivityLayer::moveIn() {
    PopUp::moveIn(panel);
}

void ActivityLayer::moveOut() {
    if (panel) {
        // Without a panel there is nothing to animate, so the other branch removes the layer
        // directly.
        PopUp::moveOut(panel, this);
    } else {
        removeFromParent();
    }
}

void ActivityLayer::onEnter() {
    eng::Layer::onEnter();
    // Locks the menu underneath while this screen is open; onExit has to undo both this and the
    // paused check.
    PopUp::lockMenu(getParent(), true);
    // The screen asks for the list itself; the menu's own check waits until it is closed.
    if (auto* menu = dynamic_cast<StartScene*>(getParent())) menu->setPrizeCheck(false);
}

void ActivityLayer::onExit() {
    PopUp::lockMenu(getParent(), false);
    if (auto* menu = dynamic_cast<StartScene*>(getParent())) {
        menu->initPrizeList();
        menu->setPrizeCheck(true);
        // Everything listed here has been looked at: the marker stops now, not at the next check.
        auto read = [this](const UserInfo::PrizeInfo& entry) { return isReadReward(entry.id); };
        // An empty list counts as read. One notice without a mark, because its tab was not opened,
        // is enough to keep the marker blinking.
        if (std::all_of(activities.begin(), activities.end(), read) &&
            std::all_of(notices.begin(), notices.end(), read))
            menu->setNoticeBlink(false);
    }
    // Ends the visit that init opened under the same tag.
    if (NetworkUtil* net = NetworkUtil::getInstance()) net->closeScreenVisit(kTag);
    eng::Layer::onExit();
}
