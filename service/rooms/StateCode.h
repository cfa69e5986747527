#pragma once
// A Huffman code for the bytes PK states are written in, made once from typical states, and the
// one deflate block a packed relay is: the block's header (the code) is sent once per reply, and
// every state in it is a piece of whole bytes coded with that code. A state is packed once, as
// the separator "," and its text, in codes whose bits end exactly at a byte boundary (a few
// codes are spelt a little longer to get there), so that pieces can be joined in any order
// without shifting a bit. Several times faster than zlib's deflate, which builds a code for
// every block; every byte has a code, rare ones are long.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace svc {

class StateCode {
public:
    static const StateCode& instance();

    // False when no usable code could be made; nothing is packed then.
    bool ready() const { return ready_; }

    // Appends the piece of "," followed by the parts as one text: whole bytes, no block header.
    void encode(std::initializer_list<std::string_view> parts, std::string& out) const;

    // The start of the block and "[", whose last byte holds only its low commaBits() bits: a
    // state's piece begins with that many bits of its ",", which the reply's first state gives
    // up for these. Then the states' pieces, and the end: "]" and the end of the stream.
    const std::string& opening() const { return opening_; }
    int commaBits() const { return lengths[uint8_t(',')]; }
    const std::string& closing() const { return closing_; }

private:
    StateCode();
    struct Pass;
    // Hands sink the text from i on as bytes and repeats of earlier text (see StateCode.cpp);
    // lastComma is where the last comma before i was.
    template <class Sink>
    void scan(std::string_view text, size_t i, size_t lastComma, Sink& sink) const;
    // A code and its extra bits, sent as one: for each byte, repeat length and distance.
    struct Put {
        uint32_t bits;
        uint8_t count;
    };
    void makePuts();
    int literalBits(const char* bytes, size_t count) const;  // of the bytes as bytes
    Put distancePutOf(size_t distance) const;
    Put distancePut(size_t distance) const {
        return distance < sizeof distancePuts / sizeof distancePuts[0] ? distancePuts[distance]
                                                                       : distancePutOf(distance);
    }
    // Bit-reversed, as deflate sends them: bytes, the end of the block, the repeat lengths.
    uint16_t codes[286] = {};
    uint8_t lengths[286] = {};
    uint16_t distanceCodes[26] = {};
    uint8_t distanceLengths[26] = {};
    Put literalPuts[256] = {};
    int shortestLiteral = 1;    // the fewest bits of any byte
    Put lengthPuts[259] = {};   // by length, 3 to 258
    Put distancePuts[33] = {};  // by distance, 1 to 32
    std::string opening_, closing_;
    std::string restart_;  // the block header again, in whole bytes (see encode)
    bool ready_ = false;
};

}  // namespace svc
