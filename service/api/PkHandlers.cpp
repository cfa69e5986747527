// PK rooms: seating a player ("battle") and relaying the latest states ("sendInfo").
#include "service/api/Handlers.h"
#include "service/api/SafeName.h"
#include "service/rooms/PkState.h"

namespace svc {

Reply battle(Context& ctx, const FormBody& form) {
    auto uid = form.get("uid");
    if (!uid || !isSafeUid(*uid)) return Reply::none();
    return Reply::text(ctx.rooms.join(std::string(*uid)));
}

Reply sendInfo(Context& ctx, const FormBody& form) {
    auto text = form.get("infoStr");
    if (!text) return Reply::none();
    auto state = PkState::check(*text);
    if (!state || !isSafeUid(state->uid)) return Reply::none();

    std::vector<RoomManager::State> others;
    auto stored = std::make_shared<const std::string>(*text);
    // Only a member of the room speaks in it: a state for a uid that did not join is dropped.
    if (ctx.rooms.post(state->uid, state->roomId, state->dead, std::move(stored), others) ==
            RoomManager::Relay::REFUSED ||
        others.empty())
        return Reply::none();

    size_t size = 2;
    for (const auto& s : others) size += s->size() + 1;
    std::string reply;
    reply.reserve(size);
    reply += '[';
    for (size_t i = 0; i < others.size(); ++i) {
        if (i) reply += ',';
        reply += *others[i];
    }
    reply += ']';
    Reply relay = Reply::json(std::move(reply));
    // Gzipping every relay costs about six times the relay itself (measured with
    // bench/service_load); the states go out 30 times a second, so they go out plain.
    relay.compressible = false;
    return relay;
}

}  // namespace svc
