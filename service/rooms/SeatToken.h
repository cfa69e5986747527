#pragma once
// The room id a player gets from "battle": a secret per seat, so that nobody who knows a uid and
// a room number can speak, die or move in another player's name.

#include <optional>
#include <string>

namespace svc {

constexpr size_t kSeatTokenBytes = 16;  // 128 random bits

// kSeatTokenBytes from the kernel's random source (getrandom, else /dev/urandom) as lowercase
// hex digits; none (logged) when neither gives them.
std::optional<std::string> newSeatToken();

}  // namespace svc
