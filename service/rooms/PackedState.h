#pragma once
// A relayed state compressed once, when it is posted, and kept beside the state: raw deflate
// (one block in the state code, StateCode) ended with a flush to a whole byte, so pieces of
// several states and of the array's punctuation joined one after another are one deflate stream. Its CRC-32 and length give a reply's gzip trailer
// without reading the text again (see PackedRelay). Any rooms store can keep one per member.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "service/http/SharedText.h"

namespace svc {

class PackedState {
public:
    // The parts, as one text, compressed on their own.
    static std::shared_ptr<const PackedState> pack(std::initializer_list<std::string_view> parts);

    // A piece as stored elsewhere: its deflate bytes, and the CRC-32 and length of its text.
    PackedState(std::string deflated, uint32_t crc, size_t length);

    const std::string& deflated() const { return deflated_; }
    uint32_t crc() const { return crc_; }
    size_t length() const { return length_; }  // of the text before compression
    // The CRC-32 of some text followed by this piece's text, from that text's CRC-32: worked out
    // once per piece, not once per reply.
    uint32_t crcAfter(uint32_t before) const;

    // The deflate bytes as a reply piece that keeps the packed state alive.
    static SharedText share(const std::shared_ptr<const PackedState>& packed) {
        return SharedText::slice(std::shared_ptr<const std::string>(packed, &packed->deflated_),
                                 packed->deflated_);
    }

private:
    std::string deflated_;
    uint32_t crc_;
    size_t length_;
    unsigned long crcShift_;  // zlib's operator that moves a CRC past length_ bytes
};

}  // namespace svc
