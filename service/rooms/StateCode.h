#pragma once
// A Huffman code for the bytes PK states are written in, made once from a typical state: a
// state is packed with it as one deflate block (the code in the block's header, then a code per
// byte or per short repeat of the digits just before), several times faster than zlib's
// deflate, which spends most of its time building a code for every block. Every byte has a
// code; rare ones are long.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace svc {

class StateCode {
public:
    static const StateCode& instance();

    // Appends the parts, as one text, as one deflate block (not the last of its stream) and an
    // empty stored block after it (a flush), so that the stream goes on at a whole byte in
    // whatever is joined after it.
    void encode(std::initializer_list<std::string_view> parts, std::string& out) const;

private:
    StateCode();
    // Calls literal(byte) or repeat(length, distance) for the text from its start; a repeat is
    // taken where the code makes it shorter than its bytes (any repeat while weigh is false).
    template <class Literal, class Repeat>
    void parse(std::string_view text, bool weigh, Literal literal, Repeat repeat) const;

    // Bit-reversed, as deflate sends them: bytes, the end of the block, repeat lengths 3 to 10.
    uint16_t codes[265] = {};
    uint8_t lengths[265] = {};
    uint16_t distanceCodes[10] = {};
    uint8_t distanceLengths[10] = {};
    std::string header;  // the block header's bits, packed from bit 0
    int headerBits = 0;
};

}  // namespace svc
