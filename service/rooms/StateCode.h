#pragma once
// A Huffman code for the bytes PK states are written in, made once from a typical state: a
// state is packed with it as one deflate block (the code in the block's header, then a code per
// byte, no string matching), several times faster than a general deflater, which found few
// repeats in a state's digits anyway. Every byte has a code; rare ones are long.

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

    uint16_t codes[257] = {};  // bit-reversed, as deflate sends them; 256 ends the block
    uint8_t lengths[257] = {};
    std::string header;        // the block header's bits, packed from bit 0
    int headerBits = 0;
};

}  // namespace svc
