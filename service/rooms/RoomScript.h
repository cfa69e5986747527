#pragma once
// The Lua script that keeps the PK rooms in Redis: each request to the rooms is one call of it,
// one atomic step on the server. Its first argument names the step:
//   join TOKEN UID NOW OLDEST ROOMSIZE TTL            -> the room number of the new seat
//   post TOKEN UID DEAD NOW OLDEST TTL HEAD TAIL PACKED TAKESPACKED
//        -> {} when refused, else {ROOM, "p", PACKED, ...} with every other member's packed
//           state when TAKESPACKED is 1 and all of them were packed, or {ROOM, "t", STATE, ...}
//           with their texts. A state is stored as HEAD ROOM TAIL; PACKED is "CRC LENGTH "
//           followed by its deflate bytes, or empty.
//   sweep OLDEST TTL                                  -> 1
//   count                                             -> {ROOMS, SEATS}
//   room TOKEN                                        -> the seat's room number, or nil
//   members ROOM                                      -> the uids seated there
// NOW and OLDEST are milliseconds: a member last seen before OLDEST has fallen silent and
// leaves. Every key a step touches expires TTL milliseconds later, so rooms nobody uses any
// more leave nothing behind.

namespace svc {

extern const char* const kRoomScript;

}  // namespace svc
