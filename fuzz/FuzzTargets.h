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

// A form body: every value read lies inside the body; a number read matches its text.
std::string formBody(const uint8_t* data, size_t size);

// A multipart upload: the input's first line is the content type, the rest the body. Every
// part's data lie inside the body, names hold no line breaks.
std::string multipart(const uint8_t* data, size_t size);

// The account record as the upload handler reads it after DES: the input is the plaintext,
// encrypted with the build key and read back as the service does. A record that passes must
// be within the account bounds, come back the same when written and read again, and its reply
// must read in the game's account check with the card data hidden.
std::string accountRecord(const uint8_t* data, size_t size);

// Whole request handling: the input is raw HTTP, parsed with the service's head and body limits
// and handed to the handlers with a real store (seeded with one account, its head and an
// activity) and real rooms. Every reply must be an HTTP status the service gives, a refusal
// must say "-1", and no reply may carry the seeded account's card data.
std::string request(const uint8_t* data, size_t size);

}  // namespace fuzz
