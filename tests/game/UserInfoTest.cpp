/*
 * Checks the player profile's own bookkeeping: the list of used names, what a logout clears or
 * keeps, and the settings written to the key-value store. The profile is one shared object, so
 * each test sets the fields it relies on before it calls the method under test. Settings go
 * through static accessors, and a second store opened on the same file shows what really reached
 * the disk.
 */
#include "ProfileFixture.h"

using Profile = ProfileTest;

TEST_F(Profile, RemoveNameFromNameUsedList) {
    // Only the first match goes: of the two "a" entries the later one stays, and the order of the
    // rest is kept. An unknown name or an empty list changes nothing.
    struct Case {
        std::vector<std::string> before;
        std::string name;
        std::vector<std::string> after;
    } cases[] = {
        {{"a", "b", "a", "c"}, "a", {"b", "a", "c"}},
        {{"a", "b"}, "z", {"a", "b"}},
        {{}, "a", {}},
    };
    UserInfo* user = UserInfo::getInstance();
    for (const Case& c : cases) {
        user->usedAiNames = c.before;
        user->removeNameFromNameUsedList(c.name);
        EXPECT_EQ(user->usedAiNames, c.after) << c.name;
    }
}

TEST_F(Profile, LogoutResetKeepsCountersAndOwnedSkins) {
    UserInfo* user = UserInfo::getInstance();
    // Fields that the reset clears get values unlike the ones it writes, so a field it skipped
    // would fail its check below.
    user->uid = "u";
    user->roomId = "r";
    user->playMode = UserInfo::PlayMode::PK;
    user->visitorDataRead = true;
    user->myLenRank = 3;
    user->myKillsRank = 4;
    user->shareTarget = 0;
    user->headChanged = true;
    user->chosenSkin = 9;
    user->ownedHelps = {1};
    user->lenTop.resize(2);
    user->killsTop.resize(2);
    user->ownedPlayers = {1, 2};
    user->prizeHistory = {8};
    user->goldNum = 77;
    user->name = "n";
    user->firstLogin = false;
    user->logoutReset();
    EXPECT_EQ(user->uid, "");
    EXPECT_EQ(user->roomId, "");
    EXPECT_EQ(user->playMode, UserInfo::PlayMode::NONE);
    EXPECT_FALSE(user->visitorDataRead);
    // Both ranks go back to fixed starting numbers, not to zero.
    EXPECT_EQ(user->myLenRank, 18353);
    EXPECT_EQ(user->myKillsRank, 17342);
    EXPECT_EQ(user->shareTarget, 2);
    EXPECT_FALSE(user->headChanged);
    EXPECT_EQ(user->chosenSkin, 0);
    EXPECT_TRUE(user->ownedHelps.empty() && user->lenTop.empty() && user->killsTop.empty());
    // From here on most checks are for what survives a logout: owned skins, prizes, gold, the name
    // and the first-login flag. Only the helps, cleared above, are gone.
    EXPECT_EQ(user->ownedPlayers, (std::vector<int>{1, 2}));
    EXPECT_TRUE(user->isPlayerOwn(2));
    EXPECT_TRUE(user->isPrizeOwn(8));
    EXPECT_FALSE(user->isHelpOwn(1));
    EXPECT_EQ(user->goldNum, 77);
    EXPECT_EQ(user->name, "n");
    EXPECT_FALSE(user->firstLogin);
}

// The store is process-wide, so defaults are checked before any setter and then written once.
TEST_F(Profile, SettingsStoreDefaultsAndWrites) {
    eng::KeyValueStore& store = eng::KeyValueStore::getInstance();
    // Removes values left by earlier cases or runs, so that the getters below must fall back to
    // their defaults.
    for (const char* key : {"isPlayBgMusic", "isPlayEffectMusic", "isReadHelp", "wXShareDate",
                            "vistShareDate", "SendNum", "version"}) {
        store.deleteValueForKey(key);
    }
    EXPECT_TRUE(UserInfo::isPlayBgMusic());
    EXPECT_TRUE(UserInfo::isPlayEffectMusic());
    EXPECT_FALSE(UserInfo::isReadHelp());
    EXPECT_EQ(UserInfo::getWXShareDate(), "19700101");
    EXPECT_EQ(UserInfo::getVistShareDate(), "19700101");
    EXPECT_EQ(UserInfo::getSendNum(), 0);
    EXPECT_EQ(UserInfo::getUserInfoVersion(), "v1.1");

    UserInfo::setPlayBgMusic(false);
    UserInfo::setPlayEffectMusic(false);
    UserInfo::setReadHelp(true);
    UserInfo::setWXShareDate("20260101");
    UserInfo::setVistShareDate("20260102");
    UserInfo::setSendNum(100);
    EXPECT_FALSE(UserInfo::isPlayBgMusic());
    EXPECT_FALSE(UserInfo::isPlayEffectMusic());
    EXPECT_TRUE(UserInfo::isReadHelp());
    EXPECT_EQ(UserInfo::getWXShareDate(), "20260101");
    EXPECT_EQ(UserInfo::getVistShareDate(), "20260102");
    EXPECT_EQ(UserInfo::getSendNum(), 100);
    // Every setter flushed: a store reopened from the file sees the values.
    eng::KeyValueStore reopened(store.getFilePath());
    // The fallbacks -1 and true differ from the stored 100 and false, so a key missing from the
    // file cannot pass.
    EXPECT_EQ(reopened.getIntegerForKey("SendNum", -1), 100);
    EXPECT_EQ(reopened.getStringForKey("vistShareDate"), "20260102");
    EXPECT_FALSE(reopened.getBoolForKey("isPlayBgMusic", true));
}
