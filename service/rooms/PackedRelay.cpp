#include "service/rooms/PackedRelay.h"

#include <zlib.h>

#include <algorithm>

namespace svc {
namespace {

// The array's punctuation, packed once for the life of the program by zlib (a few bytes each,
// where the state code's header alone is 56); "]" ends the stream.
std::shared_ptr<const PackedState> deflateOnce(std::string_view text, bool last) {
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return nullptr;
    std::string out(64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = uInt(text.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = uInt(out.size());
    const int rc = deflate(&z, last ? Z_FINISH : Z_FULL_FLUSH);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    if (rc != (last ? Z_STREAM_END : Z_OK) || z.avail_in != 0) return nullptr;
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(text.data()), uInt(text.size()));
    return std::make_shared<const PackedState>(std::move(out), uint32_t(crc), text.size());
}

struct Punctuation {
    std::shared_ptr<const PackedState> open = deflateOnce("[", false);
    std::shared_ptr<const PackedState> comma = deflateOnce(",", false);
    std::shared_ptr<const PackedState> close = deflateOnce("]", true);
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
