#pragma once
// The scramble of the database counters: each character is XORed with the key character at its
// position (the key repeats every 32 characters) unless the two are equal. Its own inverse.

#include <string>

namespace wire {

std::string scramble(const std::string& text, const std::string& key);

}  // namespace wire
