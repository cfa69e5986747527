// The player profile singleton, its settings-store preferences and the profile operations that
// load or store through the local database.

#include "game/profile/UserInfo.h"

#include <algorithm>

#include "engine/assets/KeyValueStore.h"
#include "game/common/Global.h"
#include "game/profile/MySqlite.h"

namespace {

// These strings name values already saved on devices, so their spelling has to stay,
// "vistShareDate" included: under a changed key the getters would miss the old value and answer
// their defaults.
constexpr const char* kBgMusicKey = "isPlayBgMusic";
constexpr const char* kEffectMusicKey = "isPlayEffectMusic";
constexpr const char* kReadHelpKey = "isReadHelp";
constexpr const char* kWXShareDateKey = "wXShareDate";
constexpr const char* kVistShareDateKey = "vistShareDate";
constexpr const char* kSendNumKey = "SendNum";
constexpr const char* kVersionKey = "version";
// A date that is never today, so the first share on a device is always rewarded.
constexpr const char* kNeverSharedDate = "19700101";

eng::KeyValueStore* store() {
    return &eng::KeyValueStore::getInstance();
}

bool contains(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

// The static is initialised once, on the first call. The uid lambda fetches the profile again
// whenever it is called and returns a reference to the live uid, so it follows logins and logouts
// without being registered again.
UserInfo* UserInfo::getInstance() {
    // Lives until the process ends; every screen holds plain pointers to it.
    static UserInfo* instance = [] {
        // The encrypted account file is named for the profile's uid.
        Global::setEncryptFileOwner([]() -> const std::string& { return UserInfo::getInstance()->uid; });
        return new UserInfo();
    }();
    return instance;
}

// ---- settings store

bool UserInfo::isPlayBgMusic() {
    // With no stored choice the answer is true: music plays until the player turns it off.
    return store()->getBoolForKey(kBgMusicKey, true);
}
void UserInfo::setPlayBgMusic(bool on) {
    store()->setBoolForKey(kBgMusicKey, on);
    store()->flush();
}
bool UserInfo::isPlayEffectMusic() {
    return store()->getBoolForKey(kEffectMusicKey, true);
}
void UserInfo::setPlayEffectMusic(bool on) {
    store()->setBoolForKey(kEffectMusicKey, on);
    store()->flush();
}
bool UserInfo::isReadHelp() {
    return store()->getBoolForKey(kReadHelpKey, false);
}
void UserInfo::setReadHelp(bool read) {
    store()->setBoolForKey(kReadHelpKey, read);
    store()->flush();
}
std::string UserInfo::getWXShareDate() {
    return store()->getStringForKey(kWXShareDateKey, kNeverSharedDate);
}
void UserInfo::setWXShareDate(const std::string& date) {
    store()->setStringForKey(kWXShareDateKey, date);
    store()->flush();
}
std::string UserInfo::getVistShareDate() {
    return store()->getStringForKey(kVistShareDateKey, kNeverSharedDate);
}
void UserInfo::setVistShareDate(const std::string& date) {
    store()->setStringForKey(kVistShareDateKey, date);
    store()->flush();
}
int UserInfo::getSendNum() {
    return store()->getIntegerForKey(kSendNumKey, 0);
}
void UserInfo::setSendNum(int count) {
    store()->setIntegerForKey(kSendNumKey, count);
    store()->flush();
}
std::string UserInfo::getUserInfoVersion() {
    return store()->getStringForKey(kVersionKey, "v1.1");
}

// ---- database-backed operations

void UserInfo::readVisitorUserData() {
    // The flag is set before the load, so a repeated call returns here whatever the load gave;
    // logoutReset clears it for the next login. The overload that takes a name neither checks nor
    // sets it.
    if (visitorDataRead) return;
    visitorDataRead = true;
    MySqlite* db = MySqlite::getInstance();
    db->initVisitorUserInfoFromDB(MySqlite::kVisitorRowId);
    db->sendUserInfoToServer();
}

void UserInfo::readVisitorUserData(const std::string& visitorName) {
    MySqlite* db = MySqlite::getInstance();
    db->initVisitorDB(visitorName);
    db->initVisitorUserInfoFromDB(MySqlite::kVisitorRowId);
    db->sendUserInfoToServer();
}

void UserInfo::setOnLine(int n) {
    // Without a uid there is no account to write for, and an unchanged flag costs no database
    // work: with onLine at 1, setOnLine(1) ends here.
    if (uid.empty() || onLine == n) return;
    onLine = n;
    MySqlite* db = MySqlite::getInstance();
    // Opened and closed here, unlike in readVisitorUserData, which relies on its caller for that.
    db->openSqlite();
    db->setOnline(n);
    db->sendUserInfoToServer();
    db->closeSqlite();
}

// ---- lists

bool UserInfo::isPlayerOwn(int id) const {
    return contains(ownedPlayers, id);
}
bool UserInfo::isHelpOwn(int id) const {
    return contains(ownedHelps, id);
}
bool UserInfo::isPrizeOwn(int id) const {
    return contains(prizeHistory, id);
}

void UserInfo::removeNameFromNameUsedList(const std::string& aiName) {
    auto it = std::find(usedAiNames.begin(), usedAiNames.end(), aiName);
    // An unknown name changes nothing; erasing end() would be undefined. From {A, B, A}, removing
    // A leaves {B, A}.
    if (it != usedAiNames.end()) usedAiNames.erase(it);
}

// Clearing uid makes setOnLine return early until a login fills it again, so an online flag that
// must reach the database has to be set before this call.
void UserInfo::logoutReset() {
    ownedHelps.clear();
    lenTop.clear();
    killsTop.clear();
    uid.clear();
    roomId.clear();
    playMode = PlayMode::NONE;
    visitorDataRead = false;
    myLenRank = kInitialLenRank;
    myKillsRank = kInitialKillsRank;
    shareTarget = kNoShareTarget;
    headChanged = false;
    chosenSkin = 0;
}
