#pragma once
// One handler per method of the service. Form methods get the parsed form body, uploads the
// parsed multipart body. Bad input is answered with "-1" (or an HTTP error) and changes nothing.

#include "service/api/Context.h"
#include "service/http/FormBody.h"
#include "service/http/Multipart.h"
#include "service/http/Reply.h"

namespace svc {

// A read or write of the store failed (the store logged why): HTTP 500, which the game takes as
// a failed request. Never "-1": that is "no such thing", and the game acts on it.
Reply storageFailed(const char* method);

// Accounts (AccountHandlers.cpp)
Reply getUserById(Context& ctx, const FormBody& form);
Reply uploadAccount(Context& ctx, const Multipart& body);

// Leaderboards (BoardHandlers.cpp)
Reply userTop(Context& ctx, const FormBody& form);
Reply userTopPos(Context& ctx, const FormBody& form);
Reply topBest(Context& ctx, const FormBody& form);

// Head pictures (HeadHandlers.cpp)
Reply getHead(Context& ctx, const FormBody& form);
Reply getHeadZip(Context& ctx, const FormBody& form);
Reply uploadHead(Context& ctx, const Multipart& body);

// Version, reachability, activities and prizes (InfoHandlers.cpp)
Reply getVersion(Context& ctx, const FormBody& form);
Reply checkNet(Context& ctx, const FormBody& form);
Reply activityInfo(Context& ctx, const FormBody& form);
Reply saveUserPrize(Context& ctx, const FormBody& form);
Reply getPrizeHistory(Context& ctx, const FormBody& form);

// The operator's checks (OpsHandlers.cpp): health answers 503 while storage fails.
Reply health(Context& ctx);
Reply metricsText(Context& ctx);

// PK rooms (PkHandlers.cpp)
Reply battle(Context& ctx, const FormBody& form);
Reply sendInfo(Context& ctx, const FormBody& form);
// The same for a client that takes gzip: the relay goes out packed.
Reply sendInfoGzip(Context& ctx, const FormBody& form);

}  // namespace svc
