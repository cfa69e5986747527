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

    // The array goes out as its pieces, the stored states between shared separators, and is
    // never gzipped: gzipping every relay costs about six times the relay itself (measured with
    // bench/service_load), and the states go out 30 times a second per player.
    static const auto open = std::make_shared<const std::string>("[");
    static const auto comma = std::make_shared<const std::string>(",");
    static const auto close = std::make_shared<const std::string>("]");
    Reply relay = Reply::json({});
    relay.pieces.reserve(2 * others.size() + 1);
    for (auto& latest : others) {
        relay.pieces.push_back(relay.pieces.empty() ? open : comma);
        relay.pieces.push_back(std::move(latest));
    }
    relay.pieces.push_back(close);
    return relay;
}

}  // namespace svc
