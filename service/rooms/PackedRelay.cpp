#include "service/rooms/PackedRelay.h"

#include <zlib.h>

#include <algorithm>

#include "service/rooms/StateCode.h"

namespace svc {
namespace {

uint32_t crcOf(std::string_view text) {
    return uint32_t(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(text.data()), uInt(text.size())));
}

// What every packed reply begins and ends with, and the CRC-32s of its punctuation.
struct Frame {
    std::string start;  // the gzip header, the block's start and "[", but for its last byte
    uint8_t startLast = 0;
    uint8_t commaMask = 0;  // the bits of a state's first byte that hold its ","
    uint32_t open = crcOf("["), comma = crcOf(","), close = crcOf("]");
    unsigned long oneByte = crc32_combine_gen(1);  // moves a CRC past one byte
    bool ready = false;

    Frame() {
        const StateCode& code = StateCode::instance();
        if (!code.ready() || code.opening().empty()) return;
        // Magic, deflate, no flags, no time, no extra flags, unknown system.
        start.assign("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
        start += code.opening();
        startLast = uint8_t(start.back());
        start.pop_back();
        commaMask = uint8_t((1u << code.commaBits()) - 1);
        ready = true;
    }
};

const Frame& frame() {
    static const Frame f;
    return f;
}

}  // namespace

bool appendPackedRelay(const std::vector<std::shared_ptr<const PackedState>>& states,
                       std::vector<SharedText>& out) {
    const Frame& f = frame();
    if (!f.ready || states.empty()) return false;
    if (std::any_of(states.begin(), states.end(), [](const auto& s) { return !s || s->deflated().empty(); }))
        return false;

    // The first state's first byte: the opening's last bits where its "," was. Then the trailer:
    // CRC-32 and the length modulo 2^32, both least significant byte first.
    auto own = std::make_shared<std::string>(9, '\0');
    const std::string& first = states.front()->deflated();
    (*own)[0] = char((f.startLast & f.commaMask) | (uint8_t(first[0]) & ~f.commaMask));
    out.reserve(out.size() + states.size() + 5);
    out.push_back(SharedText::fixed(f.start));
    out.push_back(SharedText::slice(own, std::string_view(*own).substr(0, 1)));
    if (first.size() > 1) out.push_back(PackedState::share(states.front(), 1));

    uint32_t crc = f.open;
    uint64_t length = 1;
    for (const auto& state : states) {
        if (&state != &states.front()) {
            out.push_back(PackedState::share(state));
            crc = uint32_t(crc32_combine_op(crc, f.comma, f.oneByte));
            ++length;
        }
        crc = state->crcAfter(crc);
        length += state->length();
    }
    out.push_back(SharedText::fixed(StateCode::instance().closing()));
    crc = uint32_t(crc32_combine_op(crc, f.close, f.oneByte));
    ++length;

    for (int i = 0; i < 4; ++i) {
        (*own)[size_t(1 + i)] = char((crc >> (8 * i)) & 0xff);
        (*own)[size_t(5 + i)] = char((length >> (8 * i)) & 0xff);
    }
    out.push_back(SharedText::slice(own, std::string_view(*own).substr(1)));
    return true;
}

}  // namespace svc
