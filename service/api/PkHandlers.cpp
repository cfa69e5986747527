// PK rooms: seating a player ("battle") and relaying the latest states ("sendInfo").
#include "service/api/Handlers.h"
#include "service/api/SafeName.h"
#include "service/rooms/PkState.h"

namespace svc {

// The reply is the seat's secret token; the game sends it back as the room id of every state.
Reply battle(Context& ctx, const FormBody& form) {
    auto uid = form.get("uid");
    if (!uid || !isSafeUid(*uid)) return Reply::none();
    auto token = ctx.rooms.join(std::string(*uid));
    return token ? Reply::text(std::move(*token)) : Reply::none();
}

Reply sendInfo(Context& ctx, const FormBody& form) {
    auto text = form.get("infoStr");
    if (!text) return Reply::none();
    auto state = PkState::check(*text);
    if (!state || !isSafeUid(state->uid)) return Reply::none();

    // The state is kept as slices of the request body it came in: relays share them, uncopied.
    thread_local std::vector<RoomManager::Relayed> others;
    // Only the holder of a seat speaks in its room: a state without that seat's token is dropped.
    const SharedText kept = form.share(*text);
    const std::string_view roomId =
        kept.text.substr(size_t(state->roomId.data() - text->data()), state->roomId.size());
    if (ctx.rooms.post(state->uid, roomId, state->dead, kept, others) == RoomManager::Relay::REFUSED ||
        others.empty())
        return Reply::none();

    // The array goes out as its pieces, the stored states (the room's number in place of each
    // sender's token, so that members never learn each other's tokens) between separators, and
    // is never gzipped: gzipping every relay costs about six times the relay itself (measured
    // with bench/service_load), and the states go out 30 times a second per player.
    Reply relay = Reply::json({});
    relay.pieces.reserve(4 * others.size() + 1);
    for (auto& latest : others) {
        relay.pieces.push_back(SharedText::fixed(relay.pieces.empty() ? "[" : ","));
        relay.pieces.push_back(std::move(latest.head));
        relay.pieces.push_back(std::move(latest.number));
        relay.pieces.push_back(std::move(latest.tail));
    }
    relay.pieces.push_back(SharedText::fixed("]"));
    others.clear();
    return relay;
}

}  // namespace svc
