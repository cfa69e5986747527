#include "service/api/Api.h"

#include "service/Log.h"
#include "service/store/PgPool.h"
#include "service/api/Handlers.h"
#include "service/api/HeadArchive.h"

namespace svc {
namespace {

using FormHandler = Reply (*)(Context&, const FormBody&);

struct Method {
    std::string_view name;
    FormHandler handler;
    FormHandler gzipHandler = nullptr;  // for a client that takes gzip, where it differs
};

// Methods that touch neither the store nor the disk.
const Method kQuickMethods[] = {
    {"checkNet", checkNet},
    {"battle", battle},
    {"sendInfo", sendInfo, sendInfoGzip},
};

const Method kMethods[] = {
    {"getUserById", getUserById},
    {"getHead", getHead},
    {"getHeadZip", getHeadZip},
    {"getVersion", getVersion},
    {"saveUserPrize", saveUserPrize},
    {"getPrizeHistory", getPrizeHistory},
    {"activityInfo", activityInfo},
    {"userTop", userTop},
    {"userTopPos", userTopPos},
    {"checkNet", checkNet},
    {"topBest", topBest},
    {"battle", battle},
    {"sendInfo", sendInfo},
};

template <size_t N>
FormHandler handlerOf(const Method (&methods)[N], std::string_view name, bool gzip = false) {
    for (const auto& m : methods)
        if (m.name == name) return gzip && m.gzipHandler ? m.gzipHandler : m.handler;
    return nullptr;
}

}  // namespace

namespace {
// Set by storageFailed while a request is handled, so the counters tell a failed store from the
// other refusals that share its status (a lost rooms server also answers 503).
thread_local bool storageFailedInThisRequest = false;
}  // namespace

Reply storageFailed(const char* method) {
    storageFailedInThisRequest = true;
    // A lost database server is the service's trouble, not the request's: 503, and the pool
    // reconnects on a later request.
    int status = storageLostOnThisThread() ? 503 : 500;
    logError("%s: storage failed; answered %d", method, status);
    return Reply::none(status);
}

Api::Api(Context context) : ctx(context) {
    if (!ctx.headArchive) {
        ownArchive = std::make_unique<HeadArchive>(ctx.store);
        ctx.headArchive = ownArchive.get();
    }
}

Api::~Api() = default;

bool Api::knownPath(std::string_view path) {
    return path == kFormPath || path == kHeadPath || path == kAccountPath;
}

size_t Api::bodyLimit(std::string_view path) const {
    return path == kFormPath ? ctx.settings.formLimitBytes : ctx.settings.uploadLimitBytes;
}

std::optional<Reply> Api::handleQuick(std::string_view path, const std::shared_ptr<const std::string>& body,
                                      bool acceptsGzip) {
    if (path != kFormPath) return std::nullopt;
    std::string_view text = *body;
    FormBody form = FormBody::parse(text, body);
    auto name = form.get("method");
    if (!name) return Reply::none(400);
    if (auto handler = handlerOf(kQuickMethods, *name, acceptsGzip && ctx.settings.relayGzip)) return handler(ctx, form);
    return std::nullopt;
}

Reply Api::metrics() {
    return metricsText(ctx);
}

Reply Api::handle(std::string_view path, std::string_view contentType,
                  std::shared_ptr<const std::string> body) {
    storageFailedInThisRequest = false;
    Reply reply = route(path, contentType, std::move(body));
    if (storageFailedInThisRequest && ctx.metrics) ctx.metrics->storageError();
    return reply;
}

Reply Api::route(std::string_view path, std::string_view contentType, std::shared_ptr<const std::string> body) {
    if (path == kHealthPath) return health(ctx);
    if (path == kFormPath) {
        std::string_view text = *body;
        FormBody form = FormBody::parse(text, std::move(body));
        auto name = form.get("method");
        auto handler = name ? handlerOf(kMethods, *name) : nullptr;
        return handler ? handler(ctx, form) : Reply::none(400);
    }
    if (path == kHeadPath || path == kAccountPath) {
        auto parts = Multipart::parse(contentType, *body);
        if (!parts) return Reply::none(400);
        return path == kHeadPath ? uploadHead(ctx, *parts) : uploadAccount(ctx, *parts);
    }
    return Reply::none(404);
}

}  // namespace svc
