// The game service client: request operations, the reply dispatch by tag, the per-tag fallbacks of failed
// requests and the reply handlers of the account, prize, activity, leaderboard and best-player messages.

#include "game/online/NetworkUtil.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <climits>
#include <new>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/scene/Scene.h"
#include "game/bridge/NativeHandlers.h"
#include "game/common/Global.h"
#include "game/common/SceneTags.h"
#include "game/online/AccountCopy.h"
#include "game/online/ActivityView.h"
#include "game/online/BestRecordView.h"
#include "game/online/LeaderboardView.h"
#include "game/online/LoginView.h"
#include "game/online/MenuView.h"
#include "game/online/PkWorldView.h"
#include "game/online/PkStateReader.h"
#include "game/online/ReplyParser.h"
#include "game/online/ServiceAddress.h"
#include "game/online/ServiceRequest.h"
#include "game/profile/MySqlite.h"
#include "wire/AccountRecord.h"
#include "wire/SafeUid.h"

namespace {

constexpr int kBoardRepliesToBuild = 4;  // two first pages and two places
const char* const kCurrentVersion = "v1.1";
const char* const kNothing = "-1";

// The screen whose visit a reply belongs to; 0 for replies of no screen visit.
int screenOfReply(const std::string& tag) {
    if (tag == "len" || tag == "breakNum" || tag == "lenPos" || tag == "breakNumPos")
        return SceneTags::kLeaderboards;
    if (tag == "activityInfo") return SceneTags::kActivities;
    return 0;
}

// Places beyond this are no real place on a board; the shown place stays as it was.
constexpr int kMaxPlace = 99999999;

eng::Scene* runningScene() {
    return eng::Director::getInstance()->getRunningScene();
}

template <class T>
T* runningSceneAs() {
    return dynamic_cast<T*>(runningScene());
}

template <class T>
T* runningChildAs(int tag) {
    eng::Scene* scene = runningScene();
    return scene ? dynamic_cast<T*>(scene->getChildByTag(tag)) : nullptr;
}

// An entry is shown while its end has not passed.
bool isRunning(const UserInfo::PrizeInfo& entry) {
    return Global::compareDate(entry.endTime, Global::getCompleteCurrentTime()) != -1;
}

// A won prize or a login gift is recorded once, without its text and as already taken. Returns true when it
// was new. The caller has opened the database.
bool recordOnce(const UserInfo::PrizeInfo& entry) {
    MySqlite* db = MySqlite::getInstance();
    if (db->havePrize(entry.id)) return false;
    UserInfo::PrizeInfo copy = entry;
    copy.isGet = 1;
    copy.prizeDesc.clear();
    db->insertPrizeInfo(copy);
    return true;
}

// Room ids are opaque, but each goes unescaped into a form body: 1 to 128 URL-safe characters.
bool isUsableRoomId(const std::string& id) {
    if (id.empty() || id.size() > 128) return false;
    for (char c : id) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '_' || c == '.' || c == '~' || c == ':';
        if (!safe) return false;
    }
    return true;
}

void enableLoginMenu() {
    if (LoginView* login = runningSceneAs<LoginView>()) login->setLoginMenuEnabled(true);
}

// The platform half's sign-in and share reports come to the service client.
const bool kHandlersOffered = [] {
    NativeHandlers::setSignedIn(
        [](const std::string& uid, const std::string& name, const std::string& headUrl) {
            if (NetworkUtil* net = NetworkUtil::getInstance()) net->wxCallBack(uid, name, headUrl);
        });
    NativeHandlers::setShared([] {
        if (NetworkUtil* net = NetworkUtil::getInstance()) net->shareReward();
    });
    return true;
}();

}  // namespace

NetworkUtil* NetworkUtil::netUtil = nullptr;
NetworkUtil::SceneOpener NetworkUtil::mainMenuOpener = nullptr;

void NetworkUtil::setMainMenuOpener(SceneOpener opener) {
    mainMenuOpener = opener;
}

NetworkUtil::NetworkUtil() : serviceUrl(ServiceAddress::fromSettings()) {}

NetworkUtil* NetworkUtil::getInstance() {
    if (!netUtil) netUtil = new (std::nothrow) NetworkUtil();
    return netUtil;
}

void NetworkUtil::destroyInstance() {
    delete netUtil;
    netUtil = nullptr;
}

// ---- sending

void NetworkUtil::send(ServiceRequest request) {
    eng::HttpRequest http;
    http.setRequestType(request.method == ServiceRequest::Method::GET ? eng::HttpRequest::Type::GET
                                                                      : eng::HttpRequest::Type::POST);
    http.setUrl(request.url);
    http.setRequestData(request.body.data(), request.body.size());
    http.setHeaders(std::move(request.headers));
    http.setTag(request.tag);
    const int screen = screenOfReply(request.tag);
    const unsigned visit = screen ? screenVisits[screen] : 0;
    http.setResponseCallback([this, screen, visit](eng::HttpClient* client, eng::HttpResponse* response) {
        if (screen && screenVisits[screen] != visit) {
            eng::log("%s: reply for a screen that has closed since; dropped",
                     response ? response->getHttpRequest().getTag().c_str() : "?");
            return;
        }
        onHttpRequestCompleted(client, response);
    });
    eng::HttpClient::getInstance()->send(std::move(http));
}

void NetworkUtil::openScreenVisit(int screenTag) {
    ++screenVisits[screenTag];
}

void NetworkUtil::postForm(const std::string& body, const std::string& tag) {
    send(ServiceRequest::form(serviceUrl, body, tag));
}

void NetworkUtil::getUserById(std::string uid) {
    postForm("method=getUserById&uid=" + uid, "getUserById");
}

void NetworkUtil::wxCallBack(std::string uid, std::string name, std::string headUrl) {
    if (LoginView* login = runningSceneAs<LoginView>()) login->signInAnswered();
    // The id goes into the request form and into file names: one that is not a plain id is refused.
    if (!wire::isSafeUid(uid)) {
        eng::log("wxCallBack: the platform's account id is no safe id; sign-in dropped");
        connectFail();
        return;
    }
    ServiceRequest request;
    request.method = ServiceRequest::Method::GET;
    request.url = headUrl;
    request.tag = "getWXHead";
    send(std::move(request));
    pendingUid = uid;
    pendingName = name;
    getUserById(uid);
}

void NetworkUtil::getHead(std::string headFile) {
    postForm("method=getHead&uid=" + headFile, "getHead");
}
void NetworkUtil::getHeadZip() {
    postForm("method=getHeadZip", "getHeadZip");
}
void NetworkUtil::getVersion() {
    postForm("method=getVersion", "getVersion");
}

void NetworkUtil::saveUserPrize(std::string uid, int prizeId) {
    postForm("method=saveUserPrize&uid=" + uid + "&prizeId=" + std::to_string(prizeId), "saveUserPrize");
}

void NetworkUtil::getPrizeHistory(std::string uid) {
    postForm("method=getPrizeHistory&uid=" + uid, "getPrizeHistory");
}

void NetworkUtil::activityInfo() {
    postForm("method=activityInfo", "activityInfo");
}

void NetworkUtil::userTop(std::string type, std::string startPos) {
    postForm("method=userTop&type=" + type + "&startPos=" + startPos, type);
}

void NetworkUtil::userTopPos(std::string type, std::string uid) {
    postForm("method=userTopPos&type=" + type + "&uid=" + uid, type + "Pos");
}

void NetworkUtil::checkNet() {
    postForm("method=checkNet", "checkNet");
}
void NetworkUtil::topBest() {
    postForm("method=topBest", "topBest");
}
void NetworkUtil::battle(std::string uid) {
    postForm("method=battle&uid=" + uid, "battle");
}

// The state JSON follows "infoStr=" verbatim: the service reads the raw text.
void NetworkUtil::sendInfo(std::string info) {
    ++statesSent;
    ++statesInFlight;
    postForm("method=sendInfo&infoStr=" + info, "receiveInfo");
}

void NetworkUtil::sendInfo(const UserInfo::InitRealSnakeInfo& record) {
    sendInfo(stateJson(record));
}

std::string NetworkUtil::stateJson(const UserInfo::InitRealSnakeInfo& r) {
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> w(out);
    auto text = [&](const char* key, const std::string& value) {
        w.Key(key);
        w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    };
    auto integer = [&](const char* key, int value) {
        w.Key(key);
        w.Int(value);
    };
    auto number = [&](const char* key, double value) {
        w.Key(key);
        w.Double(value);
    };
    auto list = [&](const char* key, const std::vector<int>& values) {
        w.Key(key);
        w.StartArray();
        for (int v : values) w.Int(v);
        w.EndArray();
    };
    w.StartObject();
    text("uid", r.uid);
    text("name", r.name);
    text("roomId", r.roomId);
    integer("playerId", r.playerId);
    integer("curSpeedScale", r.curSpeedScale);
    integer("len", r.len);  // the message has len before breakNum
    integer("breakNum", r.breakNum);
    number("snakeScale", r.snakeScale);
    integer("isInvincible", r.isInvincible);
    integer("status", r.status);
    number("dirX", r.dirX);
    number("dirY", r.dirY);
    list("posXList", r.posXList);
    list("posYList", r.posYList);
    w.Key("updateTime");
    w.Uint(r.updateTime);
    w.EndObject();
    return std::string(out.GetString(), out.GetSize());
}

void NetworkUtil::resetStateCounts() {
    statesSent = 0;
    // Posts of an earlier battle still count until they answer; with nothing pending there are
    // none (a client that was shut down dropped its callbacks with its transfers).
    if (eng::HttpClient::getInstance()->getPendingCount() == 0) statesInFlight = 0;
}

void NetworkUtil::uploadHead(std::string fileName, const char* bytes, size_t length) {
    const std::string boundary = MySqlite::getInstance()->createVisitorUid();
    send(ServiceRequest::headUpload(serviceUrl, boundary, fileName, std::string(bytes, length)));
}

void NetworkUtil::saveUser(UserInfo::UserData userData) {
    const auto record = copyAccount<wire::AccountRecord>(userData);
    Global::genEncryptFile(record.toJson(wire::AccountRecord::Form::UPLOAD));

    const std::string fileName = UserInfo::getInstance()->uid + "_enc";
    const std::string path = eng::FileUtils::getInstance().getWritablePath() + fileName;
    if (!eng::FileUtils::getInstance().isFileExist(path)) {
        eng::log("saveUser: encrypted file %s missing; account not sent", fileName.c_str());
        return;
    }
    const std::string fileBytes = eng::FileUtils::getInstance().getStringFromFile(path);
    const std::string boundary = MySqlite::getInstance()->createVisitorUid();
    send(ServiceRequest::accountUpload(serviceUrl, boundary, fileName, fileBytes));
}

// A completed share: target 0 pays 1 gold up to 100 shares in all, target 1 pays 5 gold once a
// calendar day for each kind of account, anything else (2, none chosen) pays nothing.
void NetworkUtil::shareReward() {
    constexpr int kMaxPaidSends = 100;
    UserInfo* user = UserInfo::getInstance();
    MySqlite* db = MySqlite::getInstance();
    db->openSqlite();
    int reward = 0;
    if (user->shareTarget == 0 && UserInfo::getSendNum() < kMaxPaidSends) {
        reward = 1;
        UserInfo::setSendNum(UserInfo::getSendNum() + 1);
    } else if (user->shareTarget == 1) {
        const bool visitor = user->loginType == UserInfo::LoginKind::VISITOR;
        const std::string today = Global::getCurrentDate();
        if ((visitor ? UserInfo::getVistShareDate() : UserInfo::getWXShareDate()) != today) {
            reward = 5;
            if (visitor) {
                UserInfo::setVistShareDate(today);
            } else {
                UserInfo::setWXShareDate(today);
            }
        }
    }
    if (reward > 0) {
        user->goldNum += reward;
        db->setGoldNum(user->goldNum);
        db->sendUserInfoToServer();
    }
    db->closeSqlite();
}

// ---- reply dispatch

void NetworkUtil::onHttpRequestCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    if (!response) return;
    const std::string tag = response->getHttpRequest().getTag();
    if (tag == "receiveInfo" && statesInFlight > 0) --statesInFlight;
    if (!response->isSucceed()) {
        eng::log("error buffer: %s", response->getErrorBuffer().c_str());
        eng::log("method:%s", tag.c_str());
        connectFail(tag);
        return;
    }
    if (tag == "getWXHead" || tag == "getHead" || tag == "getHeadZip") {
        headBack(tag, response->getResponseDataString(), response->getResponseHeader());
        return;
    }
    handleReply(tag, response->getResponseDataString());
}

void NetworkUtil::headBack(const std::string& tag, const std::string& reply, const std::string& header) {
    // "-1" is the service's "nothing here", never a picture or an archive.
    if (reply == kNothing || reply.empty()) return;
    MySqlite* db = MySqlite::getInstance();
    bool stored = false;
    if (tag == "getWXHead") {
        db->sendHeadDataToServer(pendingUid, reply.data(), reply.size());
    } else if (tag == "getHead") {
        // The owner comes from the reply's header; saveOtherUserHead refuses one that is no plain name.
        stored =
            db->saveOtherUserHead(Global::getCutStr(header, "filename=", ".png"), reply.data(), reply.size());
    } else if (db->saveHeadZip(MySqlite::kHeadZipName, reply.data(), reply.size())) {
        stored = db->unZip(MySqlite::kHeadZipName);
    }
    // An open leaderboard shows the new pictures in place of default heads.
    if (stored) {
        if (auto* board = runningChildAs<LeaderboardView>(SceneTags::kLeaderboards)) board->headsArrived();
    }
}

void NetworkUtil::handleReply(const std::string& tag, const std::string& reply) {
    const bool nothing = reply == kNothing;
    if (tag == "getUserById") {
        getUserByIdBack(Global::decryptFile(reply.data(), reply.size()));
    } else if (tag == "checkNet") {
        if (reply != "A") {
            connectFail();
        } else if (LoginView* login = runningSceneAs<LoginView>()) {
            login->removeWaiting();
            if (UserInfo::getInstance()->chosenLogin == UserInfo::LoginKind::WECHAT) login->weixinLogin();
        }
    } else if (tag == "receiveInfo") {
        if (!nothing) {
            receiveInfo(reply);
        } else if (auto* world = runningChildAs<PkWorldView>(SceneTags::kWorld)) {
            // Nobody else in the room yet: the matchmaking overlay gives way to the battle all the same.
            world->liftPkOverlay();
        }
    } else if (tag == "getVersion") {
        if (LoginView* login = runningSceneAs<LoginView>()) login->setNewVersion(reply != kCurrentVersion);
        activityInfo();
    } else if (tag == "getPrizeHistory") {
        if (nothing) {
            activityInfo();
        } else {
            getPrizeHistoryBack(reply);
        }
    } else if (tag == "activityInfo") {
        if (nothing) {
            enableLoginMenu();
        } else {
            activityInfoBack(reply);
        }
    } else if (tag == "lenPos" || tag == "breakNumPos") {
        if (!nothing) boardPlaceBack(reply, tag == "lenPos");
    } else if (tag == "len" || tag == "breakNum") {
        if (nothing) {
            if (auto* board = runningChildAs<LeaderboardView>(SceneTags::kLeaderboards))
                board->clearRequestPending();
        } else {
            boardBack(reply, tag == "len");
        }
    } else if (tag == "topBest") {
        setBestLine(reply);
    } else if (tag == "battle") {
        if (nothing) {
            connectFail();
        } else if (!isUsableRoomId(reply)) {
            // The id goes unescaped into every state post: one that would break the form is refused.
            eng::log("battle: room id of %zu bytes is no plain token; not entered", reply.size());
            connectFail();
        } else {
            UserInfo::getInstance()->roomId = reply;
            if (auto* world = runningChildAs<PkWorldView>(SceneTags::kWorld)) world->roomEntered();
        }
    }
    // "saveUserPrize", "uploadHead", "saveUser" and unknown tags: the reply is ignored.
}

// ---- failures

void NetworkUtil::connectFail(const std::string& tag) {
    if (tag == "getVersion") {
        enableLoginMenu();
    } else if (tag == "breakNum") {
        if (auto* board = runningChildAs<LeaderboardView>(SceneTags::kLeaderboards)) board->initRanklist();
    } else if (tag == "len") {
        // A lost length page must not keep the board from asking again for the rest of the visit.
        if (auto* board = runningChildAs<LeaderboardView>(SceneTags::kLeaderboards))
            board->clearRequestPending();
    } else if (tag == "topBest") {
        setBestLine(kNothing);
    } else if (tag == "battle" || tag == "checkNet") {
        connectFail();
    } else if (tag == "getUserById" || tag == "getPrizeHistory" || tag == "activityInfo") {
        // A login waiting on these would keep its menu disabled for ever: the tip's button enables it again
        // so that the player can retry.
        if (runningSceneAs<LoginView>()) connectFail();
    } else if (tag == "receiveInfo") {
        // A lost state post takes a living player out of the room, then the failure tip.
        auto* world = runningChildAs<PkWorldView>(SceneTags::kWorld);
        if (world && world->leaveRoom()) connectFail();
    }
    // Other tags: nothing.
}

void NetworkUtil::connectFail() {
    eng::Scene* scene = runningScene();
    if (!scene) return;
    if (auto* login = dynamic_cast<LoginView*>(scene)) {
        // On the login scene this tip replaces the waiting tip or an older one.
        login->showTip(TipKind::CONNECTION_FAILED);
        return;
    }
    if (scene->getChildByTag(SceneTags::kTip)) return;
    Global::getTip(TipKind::CONNECTION_FAILED);
}

// ---- reply handlers

void NetworkUtil::getUserByIdBack(const std::string& text) {
    MySqlite* db = MySqlite::getInstance();
    UserInfo* user = UserInfo::getInstance();
    db->openSqlite();
    bool dropped = false;
    if (text == kNothing) {
        // The service has no such account: a new one is made only for the id the platform just
        // signed in. A reload of the local row (no pending id) keeps that row as it is.
        if (user->loginType == UserInfo::LoginKind::WECHAT && !wire::isSafeUid(pendingUid)) {
            eng::log("getUserByIdBack: no account for a login without a signed-in id; the local row stays");
            dropped = true;
        } else if (user->loginType == UserInfo::LoginKind::WECHAT) {
            db->initWeixinDB(pendingUid, pendingName);
        }
    } else if (auto record = ReplyParser::parseAccount(text)) {
        if (user->loginType == UserInfo::LoginKind::WECHAT) {
            db->updateDB(*record);
            db->initVisitorUserInfoFromDB(2);
        }
        user->needPrizeSync = true;
        getPrizeHistory(user->uid);
    } else {
        eng::log("getUserByIdBack: reply is no account; dropped");
        dropped = true;
    }
    db->closeSqlite();
    // A login waiting for this account would stay blocked: the tip lets the player retry.
    if (dropped && runningSceneAs<LoginView>()) connectFail();
}

void NetworkUtil::getPrizeHistoryBack(const std::string& text) {
    std::vector<int>& history = UserInfo::getInstance()->prizeHistory;
    for (int id : ReplyParser::parseIdList(text)) history.push_back(id);
    activityInfo();
}

void NetworkUtil::activityInfoBack(const std::string& text) {
    using Kind = UserInfo::PrizeInfo::Kind;
    std::vector<UserInfo::PrizeInfo> entries;
    if (!ReplyParser::parseActivityList(text, entries)) {
        // The login screen waits for this list with its menu locked; a broken one must not keep it so.
        enableLoginMenu();
        return;
    }
    UserInfo* user = UserInfo::getInstance();

    if (MenuView* menu = runningSceneAs<MenuView>()) {
        if (auto* screen = runningChildAs<ActivityView>(SceneTags::kActivities)) {
            for (const auto& entry : entries) {
                if (!isRunning(entry) || entry.type == Kind::LOGIN_GIFT || entry.type == Kind::NEW_VERSION)
                    continue;
                if (entry.type == Kind::NOTICE) {
                    screen->addNotice(entry);
                } else {
                    screen->addActivity(entry);
                }
            }
            screen->initPrizeList();
            screen->reloadTables();
            return;
        }
        bool blink = false;
        for (const auto& entry : entries) {
            if (entry.type != Kind::LOGIN_GIFT && entry.type != Kind::NEW_VERSION && isRunning(entry) &&
                !menu->isReadReward(entry.id))
                blink = true;
        }
        menu->setNoticeBlink(blink);
        return;
    }

    if (user->needPrizeSync) {
        // An account download just finished: record the prizes the service lists as won.
        user->needPrizeSync = false;
        for (const auto& entry : entries) {
            if (entry.type == Kind::NOTICE || !user->isPrizeOwn(entry.id)) continue;
            MySqlite::getInstance()->openSqlite();
            recordOnce(entry);
            MySqlite::getInstance()->closeSqlite();
        }
        user->prizeHistory.clear();
        user->firstLogin = false;
        if (mainMenuOpener) mainMenuOpener();
        return;
    }

    LoginView* login = runningSceneAs<LoginView>();
    if (!login) return;
    const Kind wanted = login->isNewVersion() ? Kind::NEW_VERSION : Kind::LOGIN_GIFT;
    for (const auto& entry : entries) {
        if (entry.type != wanted) continue;
        bool show = true;
        if (wanted == Kind::LOGIN_GIFT) {
            // The login gift is shown once: the first time it is recorded.
            MySqlite::getInstance()->openSqlite();
            show = recordOnce(entry);
            MySqlite::getInstance()->closeSqlite();
        }
        if (show) login->showNotice(wanted == Kind::NEW_VERSION ? 2 : 1, entry.prizeDesc);
        break;
    }
    login->setLoginMenuEnabled(true);
}

void NetworkUtil::lenBack(const std::string& text) {
    boardBack(text, true);
}
void NetworkUtil::breakNumBack(const std::string& text) {
    boardBack(text, false);
}

void NetworkUtil::boardBack(const std::string& text, bool lengthBoard) {
    std::vector<UserInfo::UserData> rows;
    if (!ReplyParser::parseBoardRows(text, lengthBoard ? "lenTopBack" : "breakNumTopBack", rows)) return;
    auto* board = runningChildAs<LeaderboardView>(SceneTags::kLeaderboards);
    if (!board) return;
    auto& list = lengthBoard ? UserInfo::getInstance()->lenTop : UserInfo::getInstance()->killsTop;
    list.insert(list.end(), rows.begin(), rows.end());
    const int count = board->countReply();
    if (count == kBoardRepliesToBuild) {
        board->initRanklist();
    } else if (count > kBoardRepliesToBuild) {
        board->request();
    }
}

void NetworkUtil::boardPlaceBack(const std::string& reply, bool lengthBoard) {
    auto* board = runningChildAs<LeaderboardView>(SceneTags::kLeaderboards);
    if (!board) return;
    int place = 0;
    if (ReplyParser::parseInt(reply, place) && (place < 1 || place > kMaxPlace)) {
        eng::log("userTopPos: place %d out of 1..%d; kept the old one", place, kMaxPlace);
    } else if (ReplyParser::parseInt(reply, place)) {
        (lengthBoard ? UserInfo::getInstance()->myLenRank : UserInfo::getInstance()->myKillsRank) = place;
    } else {
        // Only the reply's start: a hostile one may be megabytes long.
        eng::log("userTopPos: reply \"%.64s\" is no place; kept the old one", reply.c_str());
    }
    // Counted either way, so that the screen still builds its lists.
    if (board->countReply() == kBoardRepliesToBuild) board->initRanklist();
}

void NetworkUtil::setBestLine(const std::string& reply) {
    auto* hud = runningChildAs<BestRecordView>(SceneTags::kHud);
    if (!hud) return;
    std::string name;
    int value = 0;
    if (reply != kNothing && ReplyParser::parseTopBest(reply, name, value)) {
        // The shown best is the reply's length plus 400, saturated: a reply near INT_MAX overflowed.
        hud->setBestRecord(name, value > INT_MAX - 400 ? INT_MAX : value + 400);
    } else {
        if (reply != kNothing)
            eng::log("topBest: reply \"%.64s\" has no name;;;number; a random line instead", reply.c_str());
        hud->showInventedBest();
    }
}

void NetworkUtil::receiveInfo(const std::string& text) {
    std::vector<UserInfo::InitRealSnakeInfo>& records = stateScratch;
    records.clear();
    if (!PkStateReader::parseStates(text, records)) return;
    auto* world = runningChildAs<PkWorldView>(SceneTags::kWorld);
    if (!world) return;  // the battle is over
    world->liftPkOverlay();
    for (const auto& record : records) world->receiveInitRealInfo(record);
}
