// PK rooms: seating a player ("battle") and relaying the latest states ("sendInfo").
#include "service/api/Handlers.h"
#include "service/api/SafeName.h"
#include "service/rooms/PackedRelay.h"
#include "service/rooms/PkState.h"

namespace svc {

namespace {

// Rooms on a server that cannot be reached now: the service's trouble, not the request's (503,
// a failed request to the game); the rooms reconnect on a later request. The rooms log why, at
// most a line a second: a lost server fails every player's thirty posts a second.
Reply roomsUnavailable() {
    return Reply::none(503);
}

}  // namespace

// The reply is the seat's secret token; the game sends it back as the room id of every state.
Reply battle(Context& ctx, const FormBody& form) {
    auto uid = form.get("uid");
    if (!uid || !isSafeUid(*uid)) return Reply::none();
    auto seat = ctx.rooms.join(std::string(*uid));
    if (seat.unavailable) return roomsUnavailable();
    return seat.token ? Reply::text(std::move(*seat.token)) : Reply::none();
}

namespace {

// The state as the others get it (the room's number in place of the sender's token), packed
// once here, outside the rooms' lock, for every member that takes gzip; none when the seat is
// unknown (the post is then refused anyway).
std::shared_ptr<const PackedState> packRelayed(Context& ctx, std::string_view text, const PkState& state) {
    if (state.dead) return nullptr;  // a dead state is never relayed
    auto room = ctx.rooms.knownRoomOf(state.roomId);  // a seat never changes rooms
    if (!room) return nullptr;
    const std::string number = std::to_string(*room);
    const size_t at = size_t(state.roomId.data() - text.data());
    return PackedState::pack({text.substr(0, at), number, text.substr(at + state.roomId.size())});
}

void countRelay(Context& ctx, const Reply& reply) {
    if (!ctx.metrics) return;
    size_t bytes = 0;
    for (const auto& piece : reply.pieces) bytes += piece.text.size();
    ctx.metrics->relay(!reply.contentEncoding.empty(), bytes);
}

Reply relay(Context& ctx, const FormBody& form, bool gzip) {
    auto text = form.get("infoStr");
    if (!text) return Reply::none();
    auto state = PkState::check(*text);
    if (!state || !isSafeUid(state->uid)) return Reply::none();

    // The state is kept as slices of the request body it came in: relays share them, uncopied.
    thread_local std::vector<Rooms::Relayed> others;
    auto packed = gzip ? packRelayed(ctx, *text, *state) : nullptr;
    // Only the holder of a seat speaks in its room: a state without that seat's token is dropped.
    const SharedText kept = form.share(*text);
    const std::string_view roomId =
        kept.text.substr(size_t(state->roomId.data() - text->data()), state->roomId.size());
    const auto posted = ctx.rooms.post(state->uid, roomId, state->dead, kept, std::move(packed), gzip, others);
    if (posted == Rooms::Relay::UNAVAILABLE) return roomsUnavailable();
    if (posted == Rooms::Relay::REFUSED || others.empty()) return Reply::none();

    // The array goes out as its pieces, never copied into one text: to a client that takes
    // gzip, the states packed when they were posted (gzipping each relay whole would cost about
    // six times the relay itself, measured with bench/service_load); to any other, and when a
    // state's sender did not pack it, the stored states themselves (the room's number in place
    // of each sender's token, so that members never learn each other's tokens) between separators.
    Reply reply = Reply::json({});
    reply.variesByEncoding = gzip;
    if (gzip) {
        thread_local std::vector<std::shared_ptr<const PackedState>> pieces;
        pieces.clear();
        for (auto& latest : others) pieces.push_back(std::move(latest.packed));
        bool packedWhole = appendPackedRelay(pieces, reply.pieces);
        pieces.clear();
        if (packedWhole) {
            reply.contentEncoding = "gzip";
            others.clear();
            countRelay(ctx, reply);
            return reply;
        }
    }
    reply.pieces.reserve(4 * others.size() + 1);
    for (auto& latest : others) {
        reply.pieces.push_back(SharedText::fixed(reply.pieces.empty() ? "[" : ","));
        reply.pieces.push_back(std::move(latest.head));
        reply.pieces.push_back(std::move(latest.number));
        reply.pieces.push_back(std::move(latest.tail));
    }
    reply.pieces.push_back(SharedText::fixed("]"));
    others.clear();
    countRelay(ctx, reply);
    return reply;
}

}  // namespace

Reply sendInfo(Context& ctx, const FormBody& form) {
    return relay(ctx, form, false);
}

Reply sendInfoGzip(Context& ctx, const FormBody& form) {
    return relay(ctx, form, true);
}

}  // namespace svc
