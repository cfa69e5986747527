#pragma once
// The profile of the logged-in player for the whole run: the account copy loaded from the local
// database, owned skins and prizes, the choices the screens make, and the device preferences of
// the settings store.

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "wire/AccountRecord.h"

namespace eng {
class Texture2D;
}

class UserInfo : public eng::Ref {
public:
    // The battle being entered: none on the main menu and after logout.
    enum class PlayMode { NONE = 0, ENDLESS = 1, PK = 2 };
    // How the account logged in, or which login the player picked.
    enum class LoginKind { WECHAT = 0, VISITOR = 1 };

    // One account: a t_user row, the service's account record, a leaderboard row. The same
    // record the service reads and writes; propList keeps the stored encoding (above 100: a help
    // item + 100, otherwise a skin).
    using UserData = wire::AccountRecord;

    // One activity prize, as the service sends it and t_user_prize keeps it.
    struct PrizeInfo {
        // What the entry is, as the service numbers it; any other number is an activity whose
        // reward is only recorded as taken.
        enum class Kind { GOLD = 3, NOTICE = 5, LOGIN_GIFT = 7, NEW_VERSION = 8 };

        int id = 0;
        Kind type{};
        std::string prizeDesc;  // not stored in the database
        std::string startTime;
        std::string endTime;
        int rate = 0;
        int promptly = 0;
        int propType = 0;
        int isGet = 0;  // local only
    };

    // One row of the prop-name table.
    struct PropInfo {
        int id = 0;
        std::string name;
    };

    // A player's head picture ready for display. The texture belongs to the texture cache.
    struct Head {
        std::string uid;
        eng::Texture2D* texture = nullptr;
    };

    // One player's full snake state, sent and received in a PK battle.
    struct InitRealSnakeInfo {
        std::string uid;
        std::string name;
        std::string roomId;
        int playerId = 0;
        int curSpeedScale = 1;
        int breakNum = 0;
        int len = 0;
        double snakeScale = 0.7;
        int isInvincible = 0;
        int status = 0;
        double dirX = 0;
        double dirY = 0;
        std::vector<int> posXList;
        std::vector<int> posYList;
        unsigned int updateTime = 0;
    };

    static UserInfo* getInstance();
    ~UserInfo() override = default;

    // Device preferences; every setter writes the key and flushes the store at once.
    static bool isPlayBgMusic();
    static void setPlayBgMusic(bool on);
    static bool isPlayEffectMusic();
    static void setPlayEffectMusic(bool on);
    static bool isReadHelp();
    static void setReadHelp(bool read);
    static std::string getWXShareDate();
    static void setWXShareDate(const std::string& date);
    static std::string getVistShareDate();
    static void setVistShareDate(const std::string& date);
    static int getSendNum();
    static void setSendNum(int count);
    static std::string getUserInfoVersion();

    // Loads (once per login) and mirrors the visitor account; the caller has opened the database.
    void readVisitorUserData();
    // Creates the visitor account under name, loads and mirrors it; the caller opened the database.
    void readVisitorUserData(const std::string& name);
    // Stores the online flag in the profile and the database and mirrors the account.
    void setOnLine(int n);

    bool isPlayerOwn(int id) const;
    bool isHelpOwn(int id) const;
    bool isPrizeOwn(int id) const;
    // Removes the first equal entry of usedAiNames, keeping the order of the rest.
    void removeNameFromNameUsedList(const std::string& name);
    // Back to the logged-out state when the player leaves the account; counters, name, owned
    // skins and prize history stay until the next login overwrites them.
    void logoutReset();

    std::string uid;
    std::string name;
    int goldNum = 0;
    int len = 0;
    int breakNum = 0;
    int bestBreakNum = 0;
    std::string bestBreakTime;
    int isCheck = 0;
    int onLine = 0;
    int haveAd = 0;
    std::vector<int> ownedPlayers;
    std::vector<int> ownedHelps;
    std::vector<int> prizeHistory;
    PlayMode playMode = PlayMode::NONE;
    LoginKind loginType = LoginKind::WECHAT;
    std::vector<UserData> killsTop;
    std::vector<UserData> lenTop;
    bool visitorDataRead = false;
    bool firstLogin = true;
    int myLenRank = kInitialLenRank;
    int myKillsRank = kInitialKillsRank;
    LoginKind chosenLogin = LoginKind::WECHAT;
    int shareTarget = kNoShareTarget;
    bool headChanged = false;
    std::string roomId;
    int chosenSkin = 0;  // 0: a random owned skin
    bool needPrizeSync = false;
    bool headZipRequested = false;
    std::vector<std::string> aiNames;
    std::vector<std::string> usedAiNames;

    // Ranks shown until the service answers.
    static constexpr int kInitialLenRank = 18353;
    static constexpr int kInitialKillsRank = 17342;
    static constexpr int kNoShareTarget = 2;

private:
    UserInfo() = default;
};
