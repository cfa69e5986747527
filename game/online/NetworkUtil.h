#pragma once
// The game's only client of the game service: queues every request with its tag, and routes each
// reply (or failure) by that tag to the profile, the database or whichever screen is showing.

#include <map>
#include <string>
#include <vector>

#include "game/profile/UserInfo.h"

namespace eng {
class HttpClient;
class HttpResponse;
}  // namespace eng
struct ServiceRequest;

class NetworkUtil {
public:
    // The way to the main menu after an account download (through the loading screen), offered
    // by the loading screen, which sits above the service client.
    using SceneOpener = void (*)();
    static void setMainMenuOpener(SceneOpener opener);

    // Created on first use; null if it cannot be allocated. Lives until destroyInstance().
    static NetworkUtil* getInstance();
    static void destroyInstance();

    // "http://HOST:PORT", without a trailing slash. Taken from the settings (serviceHost,
    // servicePort) or the --service HOST:PORT option when the instance is made.
    void setServiceUrl(const std::string& url) { serviceUrl = url; }
    const std::string& getServiceUrl() const { return serviceUrl; }

    // Requests: each only queues; the reply comes back to onHttpRequestCompleted.
    void getUserById(std::string uid);
    void wxCallBack(std::string uid, std::string name, std::string headUrl);
    void getHead(std::string headFile);
    void getHeadZip();
    void getVersion();
    void saveUserPrize(std::string uid, int prizeId);
    void getPrizeHistory(std::string uid);
    void activityInfo();
    void userTop(std::string type, std::string startPos);
    void userTopPos(std::string type, std::string uid);
    void checkNet();
    void topBest();
    void battle(std::string uid);
    // The state JSON (members in the relay's order, written compactly) posted as "receiveInfo".
    void sendInfo(const UserInfo::InitRealSnakeInfo& record);
    void sendInfo(std::string info);
    static std::string stateJson(const UserInfo::InitRealSnakeInfo& record);
    void uploadHead(std::string fileName, const char* bytes, size_t length);
    void saveUser(UserInfo::UserData userData);
    // The share reward sends nothing; it comes with the share screen.
    void shareReward();

    // A screen that asks for rows of its own (leaderboards 11, activities 13) opens a visit when
    // it opens and closes it when it leaves; a reply to a request of another visit (the screen
    // closed, or closed and opened again) is dropped, so it never lands twice or on a new screen.
    void openScreenVisit(int screenTag);
    void closeScreenVisit(int screenTag) { openScreenVisit(screenTag); }

    // Every reply, successful or not, arrives here on the main thread.
    void onHttpRequestCompleted(eng::HttpClient* client, eng::HttpResponse* response);

    // Per-tag fallback after a failed request, and the connection-failure tip.
    void connectFail(const std::string& tag);
    void connectFail();

    // Reply handlers, given the reply text.
    void getUserByIdBack(const std::string& text);
    void getPrizeHistoryBack(const std::string& text);
    void activityInfoBack(const std::string& text);
    void lenBack(const std::string& text);
    void breakNumBack(const std::string& text);
    // The PK state relay: every state of the reply goes to the world layer.
    void receiveInfo(const std::string& text);

    // PK state posts: how many went out, how many await their reply. A due periodic send is
    // skipped while kMaxStatesInFlight are unanswered (the first and the final state never are).
    static constexpr int kMaxStatesInFlight = 4;
    bool canSendState() const { return statesInFlight < kMaxStatesInFlight; }
    int getStatesSent() const { return statesSent; }
    int getStatesInFlight() const { return statesInFlight; }
    // A new battle counts its posts afresh.
    void resetStateCounts();

    std::string pendingUid;
    std::string pendingName;

private:
    NetworkUtil();
    void send(ServiceRequest request);
    void postForm(const std::string& body, const std::string& tag);
    void handleReply(const std::string& tag, const std::string& reply);
    // Head pictures and the archive of all heads, stored by the database's head-picture files.
    void headBack(const std::string& tag, const std::string& reply, const std::string& header);
    void boardBack(const std::string& text, bool lengthBoard);
    void boardPlaceBack(const std::string& reply, bool lengthBoard);
    void setBestLine(const std::string& reply);

    static NetworkUtil* netUtil;
    static SceneOpener mainMenuOpener;  // constant-initialised: an early offer stays
    std::string serviceUrl;
    std::map<int, unsigned> screenVisits;
    int statesSent = 0;
    int statesInFlight = 0;
    std::vector<UserInfo::InitRealSnakeInfo> stateScratch;  // the records of one relay reply
};
