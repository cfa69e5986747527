#pragma once
// The local database "snake.sqlite" in the writable directory: accounts, owned props, prizes and
// the read-only AI-name and prop-name tables. The only code that issues SQL; every outside value
// is bound as a statement parameter. Also the head-picture files beside it ("head/<uid>.png").

#include <sqlite3.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "game/profile/HeadImage.h"
#include "game/profile/SqlStatement.h"
#include "game/profile/UserInfo.h"

namespace eng {
class Sprite;
}

class MySqlite {
public:
    // t_user.id of each login kind
    static constexpr int kVisitorRowId = 1;
    static constexpr int kWeixinRowId = 2;
    static constexpr const char* kDatabaseName = "snake.sqlite";

    static MySqlite* getInstance();
    static void destroyInstance();

    // Where the stored account goes after every change (the service client's saveUser), and how
    // the screens move on to the loading screen after an account row was written. Installed by
    // the online and screen code at start; unset hooks are skipped.
    using AccountUploader = std::function<void(const UserInfo::UserData&)>;
    using SceneOpener = std::function<void()>;
    void setAccountUploader(AccountUploader uploader) { accountUploader = std::move(uploader); }
    void setMainMenuOpener(SceneOpener opener) { mainMenuOpener = std::move(opener); }

    // The service client's head-picture requests (NetworkUtil getHead, getHeadZip, uploadHead),
    // installed by the online code at start; unset members are skipped.
    struct HeadService {
        std::function<void(const std::string& headFile)> getHead;
        std::function<void()> getHeadZip;
        std::function<void(const std::string& fileName, const char* bytes, size_t length)> uploadHead;
    };
    void setHeadService(HeadService service) { headService = std::move(service); }

    // ---- connection and file
    bool openSqlite();
    void closeSqlite();
    bool isOpen() const { return db != nullptr; }
    // Runs `writes` (statements of this class) in one transaction, so the file is synced once for
    // all of them; when one fails the connection closes and none of them stays.
    bool inOneTransaction(const std::function<void()>& writes);
    bool isFileExist(const char* name) const;
    void copyData(const char* name);
    // At start: copies the shipped database on first run; one that does not open or fails its
    // check is kept as snake.sqlite.corrupt and replaced by a fresh copy (one log line).
    void prepareDatabase();

    // ---- account rows
    bool isVisitorFirstLanding();
    bool isWeixinRecordLocal();
    std::string getUid(int id);
    void initVisitorUserInfoFromDB(int id);
    bool initVisitorDB(const std::string& name);
    bool initWeixinDB(const std::string& uid, const std::string& name);
    bool updateDB(const UserInfo::UserData& data);

    // ---- single-column writes on the current account's row
    bool setCardId(const std::string& text);
    bool setCardName(const std::string& text);
    bool setGoldNum(int n);
    bool setLen(int n);
    bool setBreakNum(int n);
    bool setBestBreakNum(int n, const std::string& time);
    bool setOnline(int n);

    // ---- props and names
    bool insertProp(const std::string& uid, int id);
    bool insertProp(int id);
    std::vector<std::string> getAllName();
    std::vector<UserInfo::PropInfo> getAllPropInfo();

    // ---- shop
    // A skin bought with gold: the new balance and the skin in one transaction, both or neither.
    bool buySkin(int skinId, int goldAfter);

    // ---- prizes of the current account
    bool insertPrizeInfo(const UserInfo::PrizeInfo& prize);
    bool havePrize(int prizeId);
    bool setPrizeGet(int prizeId, int isGet);
    std::vector<UserInfo::PrizeInfo> getAllReadPrizeInfo();

    // ---- head pictures: <writable>/head/<uid>.png, and the archive of all heads
    static constexpr const char* kHeadFolder = "head/";
    static constexpr const char* kHeadZipName = "allhead.zip";
    static constexpr const char* kDefaultHead = "ui/defaulthead.png";
    // "head/<uid>.png", relative to the writable directory; "" when uid is not a plain file name.
    static std::string getHeadFileName(const std::string& uid);
    // The full path of uid's head file (the texture cache's key for it); "" as above.
    static std::string getHeadPath(const std::string& uid);
    // Writes uid's head file, replacing it; false (and a log line) when it cannot.
    bool saveOtherUserHead(const std::string& uid, const char* bytes, size_t length);
    // The player's own new picture, read from path: checked and scaled to the head size
    // (HeadImage), then saved as the profile uid's head and uploaded. A refused file (the reason is
    // answered) changes nothing.
    HeadImage::Refusal sendHeadDataToServer(const std::string& path);
    // A downloaded WeChat picture: saved as uid's head and uploaded.
    void sendHeadDataToServer(const std::string& uid, const char* bytes, size_t length);
    // Writes <writable>/name (a plain file name), replacing it.
    bool saveHeadZip(const std::string& name, const char* bytes, size_t length);
    // Extracts <writable>/name into <writable>/head/; false when the archive does not open.
    bool unZip(const std::string& name);
    // uid's picture, or the default head while it is not on the device (then it is requested).
    UserInfo::Head getHead(const std::string& uid);
    eng::RefPtr<eng::Sprite> getMySelfHead();
    // Asks the service for the archive of all heads.
    void updateAllOtherUserHead();

    // ---- activity read marks and claims of the current account; each call is one transaction,
    // so all of it is stored or none (a failure is logged and rolled back)
    // Stores every entry not stored yet as read, with isGet (0 seen, 1 taken with the look) and
    // without its text. False when it could not be written.
    bool recordReadPrizes(const std::vector<UserInfo::PrizeInfo>& entries, int isGet);
    enum class Claim { TAKEN, ALREADY_TAKEN, FAILED };
    // Marks the prize taken and, when newGold is given, stores that gold count with it.
    // ALREADY_TAKEN (nothing written) when it was taken before.
    Claim claimPrize(const UserInfo::PrizeInfo& prize, std::optional<int> newGold);

    // Reads the current account and its props and hands the record to the uploader.
    void sendUserInfoToServer();

    // ---- real-name registration of the current account
    // Its stored legal name and card number; false while it has none (the "11" of a new account)
    // or the row cannot be read.
    bool getRealName(std::string& cardName, std::string& cardId);

    // The counter scramble under the build's scramble key; its own inverse.
    static std::string encryData(const std::string& text);
    // 31 characters of [0-9a-zA-Z_], drawn after reseeding from the clock.
    static std::string createVisitorUid();

private:
    MySqlite() = default;
    ~MySqlite();

    // One statement: binds params, runs onRow per row. On failure logs format with the table,
    // the error text and the statement text (formats without a third %s ignore it), closes the
    // connection (rolling back an open transaction) and answers false.
    bool exec(const char* sql, const std::vector<SqlValue>& params, const char* logFormat, const char* table,
              const SqlStatement::RowHandler& onRow = nullptr);
    bool setColumn(const char* sql, const SqlValue& value, const char* logFormat);
    bool beginGroup(const char* logFormat);
    bool commitGroup(const char* logFormat);
    bool insertAccountRow(int id, const std::string& uid, const std::string& name);
    bool insertDefaultProps(const std::string& uid);
    void readAccountRow(const SqlRow& row, UserInfo::UserData& data) const;
    // The row of the profile's uid into data (found says whether there was one); false on failure.
    bool readCurrentAccount(UserInfo::UserData& data, bool& found);
    void openMainMenu();
    bool saveAndUploadHead(const std::string& uid, const char* bytes, size_t length);

    sqlite3* db = nullptr;
    AccountUploader accountUploader;
    SceneOpener mainMenuOpener;
    HeadService headService;
};
