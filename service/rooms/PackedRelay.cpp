#include "service/rooms/PackedRelay.h"

#include <zlib.h>

#include <algorithm>

namespace svc {
namespace {

// The array's punctuation, packed once for the life of the program; "]" ends the stream.
struct Punctuation {
    std::shared_ptr<const PackedState> open = PackedState::pack({"["});
    std::shared_ptr<const PackedState> comma = PackedState::pack({","});
    std::shared_ptr<const PackedState> close = PackedState::pack({"]"}, PackedState::End::FINAL);
    bool ready() const { return open && comma && close; }
};

const Punctuation& punctuation() {
    static const Punctuation marks;
    return marks;
}

// Magic, deflate, no flags, no time, no extra flags, unknown system.
constexpr char kGzipHeader[] = {'\x1f', '\x8b', '\x08', '\x00', '\x00', '\x00', '\x00', '\x00', '\x00', '\xff'};

}  // namespace

bool appendPackedRelay(const std::vector<std::shared_ptr<const PackedState>>& states,
                       std::vector<SharedText>& out) {
    const Punctuation& marks = punctuation();
    if (!marks.ready() || states.empty()) return false;
    if (std::any_of(states.begin(), states.end(), [](const auto& s) { return !s; })) return false;

    uint32_t crc = 0;  // of no text
    uint64_t length = 0;
    auto add = [&](const std::shared_ptr<const PackedState>& piece) {
        out.push_back(PackedState::share(piece));
        crc = piece->crcAfter(crc);
        length += piece->length();
    };
    out.reserve(out.size() + 2 * states.size() + 3);
    out.push_back(SharedText::fixed(std::string_view(kGzipHeader, sizeof kGzipHeader)));
    for (const auto& state : states) {
        add(&state == &states.front() ? marks.open : marks.comma);
        add(state);
    }
    add(marks.close);

    // CRC-32 and the length modulo 2^32, both least significant byte first.
    auto trailer = std::make_shared<std::string>(8, '\0');
    for (int i = 0; i < 4; ++i) {
        (*trailer)[size_t(i)] = char((crc >> (8 * i)) & 0xff);
        (*trailer)[size_t(4 + i)] = char((length >> (8 * i)) & 0xff);
    }
    out.push_back(SharedText::slice(trailer, *trailer));
    return true;
}

}  // namespace svc
