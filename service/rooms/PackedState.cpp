#include "service/rooms/PackedState.h"

#include <zlib.h>

namespace svc {
namespace {

// Level 1: packing is on the relay's path, once per posted state; harder levels save a few
// per cent of the bytes for twice the time (measured with bench/service_load). A smaller
// hash table is cleared faster between pieces and matches as well on a state.
constexpr int kLevel = 1;
constexpr int kMemLevel = 6;

// One deflater per thread, reset between pieces: setting one up costs more than packing a state.
struct Deflater {
    z_stream z{};
    bool ready = false;
    Deflater() { ready = deflateInit2(&z, kLevel, Z_DEFLATED, -15, kMemLevel, Z_DEFAULT_STRATEGY) == Z_OK; }
    ~Deflater() {
        if (ready) deflateEnd(&z);
    }
};

}  // namespace

PackedState::PackedState(std::string deflated, uint32_t crc, size_t length)
    : deflated_(std::move(deflated)), crc_(crc), length_(length), crcShift_(crc32_combine_gen(z_off_t(length))) {}

uint32_t PackedState::crcAfter(uint32_t before) const {
    return uint32_t(crc32_combine_op(before, crc_, crcShift_));
}

std::shared_ptr<const PackedState> PackedState::pack(std::initializer_list<std::string_view> parts, End end) {
    if (parts.size() == 0) return nullptr;
    thread_local Deflater deflater;
    if (!deflater.ready || deflateReset(&deflater.z) != Z_OK) return nullptr;
    z_stream& z = deflater.z;
    size_t length = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    for (auto part : parts) {
        length += part.size();
        crc = crc32(crc, reinterpret_cast<const Bytef*>(part.data()), uInt(part.size()));
    }
    // Room for the worst case and the flush marker; grown if zlib still wants more.
    std::string out(deflateBound(&z, uLong(length)) + 16, '\0');
    size_t used = 0;
    size_t index = 0;
    for (auto part : parts) {
        const bool lastPart = ++index == parts.size();
        const int flush = !lastPart ? Z_NO_FLUSH : end == End::FINAL ? Z_FINISH : Z_FULL_FLUSH;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(part.data()));
        z.avail_in = uInt(part.size());
        for (;;) {
            if (used == out.size()) out.resize(out.size() * 2);
            z.next_out = reinterpret_cast<Bytef*>(&out[used]);
            z.avail_out = uInt(out.size() - used);
            int rc = deflate(&z, flush);
            used = out.size() - z.avail_out;
            if (rc == Z_STREAM_END) break;
            if (rc != Z_OK && rc != Z_BUF_ERROR) return nullptr;
            // Done with this part once zlib took all of it and (when flushing) wrote everything;
            // a finishing deflate is done only at the stream's end.
            if (flush != Z_FINISH && z.avail_in == 0 && z.avail_out > 0) break;
        }
    }
    out.resize(used);
    return std::make_shared<const PackedState>(std::move(out), uint32_t(crc), length);
}

}  // namespace svc
