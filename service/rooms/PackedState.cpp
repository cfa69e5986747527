#include "service/rooms/PackedState.h"

#include <zlib.h>

#include "service/rooms/StateCode.h"

namespace svc {

PackedState::PackedState(std::string deflated, uint32_t crc, size_t length)
    : deflated_(std::move(deflated)),
      crc_(crc),
      length_(length),
      crcShift_(crc32_combine_gen(z_off_t(length))) {}

uint32_t PackedState::crcAfter(uint32_t before) const {
    return uint32_t(crc32_combine_op(before, crc_, crcShift_));
}

// Packed with the state code rather than zlib's deflate: zlib took 12 to 30 us for a state of
// 20 segments (most of a relay's whole cost), the state code under 2 us for 15 % more bytes
// (measured with bench/service_load).
std::shared_ptr<const PackedState> PackedState::pack(std::initializer_list<std::string_view> parts) {
    size_t length = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    for (auto part : parts) {
        length += part.size();
        crc = crc32(crc, reinterpret_cast<const Bytef*>(part.data()), uInt(part.size()));
    }
    const StateCode& code = StateCode::instance();
    if (!code.ready()) return nullptr;
    std::string out;
    code.encode(parts, out);
    return std::make_shared<const PackedState>(std::move(out), uint32_t(crc), length);
}

}  // namespace svc
