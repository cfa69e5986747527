#pragma once
// A relayed state compressed once, when it is posted, and kept beside the state: the separator
// "," and the state in the state code (StateCode), whole bytes that go inside the one deflate
// block of a packed reply (see PackedRelay). The state's CRC-32 and length give the reply's gzip
// trailer without reading the text again. Any rooms store can keep one per member.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "service/SharedText.h"

namespace svc {

class PackedState {
public:
    // The parts, as one text, compressed; none when the state code could not be made.
    static std::shared_ptr<const PackedState> pack(std::initializer_list<std::string_view> parts);

    // A piece as stored elsewhere: its packed bytes, and the CRC-32 and length of its text.
    PackedState(std::string deflated, uint32_t crc, size_t length);

    const std::string& deflated() const { return deflated_; }
    uint32_t crc() const { return crc_; }
    size_t length() const { return length_; }  // of the text before compression
    // The CRC-32 of some text followed by this piece's text, from that text's CRC-32: worked out
    // once per piece, not once per reply.
    uint32_t crcAfter(uint32_t before) const;

    // The packed bytes from a place on, as a reply piece that keeps the packed state alive.
    static SharedText share(const std::shared_ptr<const PackedState>& packed, size_t from = 0) {
        return SharedText::slice(std::shared_ptr<const std::string>(packed, &packed->deflated_),
                                 std::string_view(packed->deflated_).substr(from));
    }

private:
    std::string deflated_;
    uint32_t crc_;
    size_t length_;
    unsigned long crcShift_;  // zlib's operator that moves a CRC past length_ bytes
};

}  // namespace svc
