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

    // The state is kept as the slice of the request body it came in: relays share it, uncopied.
    thread_local std::vector<RoomManager::State> others;
    // Only a member of the room speaks in it: a state for a uid that did not join is dropped.
    if (ctx.rooms.post(state->uid, state->roomId, state->dead, form.share(*text), others) ==
            RoomManager::Relay::REFUSED ||
        others.empty())
        return Reply::none();

    // The array goes out as its pieces, the stored states between separators, and is never
    // gzipped: gzipping every relay costs about six times the relay itself (measured with
    // bench/service_load), and the states go out 30 times a second per player.
    Reply relay = Reply::json({});
    relay.pieces.reserve(2 * others.size() + 1);
    for (auto& latest : others) {
        relay.pieces.push_back(SharedText::fixed(relay.pieces.empty() ? "[" : ","));
        relay.pieces.push_back(std::move(latest));
    }
    relay.pieces.push_back(SharedText::fixed("]"));
    others.clear();
    return relay;
}

}  // namespace svc
