#pragma once
// One entry function per parser of outside input. Each takes one input and answers what is
// wrong ("" when nothing is): libFuzzer programs (fuzz/LibFuzzerMain.cpp, SNAKE_FUZZ=ON) abort
// on an answer, and the normal test run replays the seed corpora under fuzz/corpus/ through the
// same functions. A crash is a finding either way.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The PK state check against RapidJSON: a state it passes must parse with RapidJSON, carry
// every member in the type the game reads it with, keep the value rules, and still parse once
// the relay has put the room's number in place of its room id.
std::string pkState(const uint8_t* data, size_t size);

}  // namespace fuzz
