// Version text, reachability, the activity list and the prizes an account has taken.
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "service/api/Handlers.h"
#include "service/api/SafeName.h"

namespace svc {

Reply getVersion(Context& ctx, const FormBody&) {
    auto version = ctx.store.version();
    if (version.failed()) return storageFailed("getVersion");
    return Reply::text(version.isFound() ? *version : std::string());
}

// The game compares the reply with exactly "A".
Reply checkNet(Context&, const FormBody&) {
    return Reply::text("A");
}

Reply activityInfo(Context& ctx, const FormBody&) {
    auto all = ctx.store.activities();
    if (all.failed()) return storageFailed("activityInfo");
    if (all->empty()) return Reply::none();
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    auto text = [&w](const char* key, const std::string& value) {
        w.Key(key);
        w.String(value.data(), rapidjson::SizeType(value.size()));
    };
    auto integer = [&w](const char* key, int value) {
        w.Key(key);
        w.Int(value);
    };
    w.StartArray();
    for (const auto& a : *all) {
        w.StartObject();
        integer("id", a.id);
        integer("type", a.type);
        text("prizeDesc", a.prizeDesc);
        text("startTime", a.startTime);
        text("endTime", a.endTime);
        integer("rate", a.rate);
        integer("promptly", a.promptly);
        integer("propType", a.propType);
        w.EndObject();
    }
    w.EndArray();
    return Reply::json(std::string(buffer.GetString(), buffer.GetSize()));
}

Reply saveUserPrize(Context& ctx, const FormBody& form) {
    auto uid = form.get("uid");
    auto prizeId = form.getInt("prizeId");
    if (!uid || !isSafeUid(*uid) || !prizeId) return Reply::none();
    // A prize is taken once, by an account, from an activity that exists; the game ignores the reply.
    switch (ctx.store.addPrize(std::string(*uid), *prizeId)) {
        case Store::Take::TAKEN:
            return Reply::text("1");
        case Store::Take::REFUSED:
            return Reply::none();
        case Store::Take::FAILED:
            break;
    }
    return storageFailed("saveUserPrize");
}

Reply getPrizeHistory(Context& ctx, const FormBody& form) {
    auto uid = form.get("uid");
    if (!uid || !isSafeUid(*uid)) return Reply::none();
    auto ids = ctx.store.prizes(std::string(*uid));
    if (ids.failed()) return storageFailed("getPrizeHistory");
    if (ids->empty()) return Reply::none();
    std::string text;
    for (int id : *ids) text += (text.empty() ? "" : ",") + std::to_string(id);
    return Reply::text(text);
}

}  // namespace svc
