/*
 * Draws random bytes from the kernel and spells them as hex; a failed draw gives no token at all,
 * never a shorter one.
 */
#include "service/rooms/SeatToken.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "service/Log.h"

namespace svc {
namespace {

// Fills bytes from the kernel's cryptographic generator; false when it cannot.
bool kernelRandom(unsigned char* bytes, size_t size) {
    size_t got = 0;
    while (got < size) {
        // May give fewer bytes than asked or be interrupted by a signal, so the loop asks again
        // for the rest; another error leaves it for the device below.
        ssize_t n = getrandom(bytes + got, size - got, 0);
        if (n > 0) {
            got += size_t(n);
        } else if (n < 0 && errno != EINTR) {
            break;
        }
    }
    if (got == size) return true;
    // Kernels before 3.17 lack the call; the device gives the same generator's bytes.
    int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // The device fills the whole buffer anew, over whatever getrandom gave.
    got = 0;
    while (got < size) {
        ssize_t n = ::read(fd, bytes + got, size - got);
        if (n > 0) {
            got += size_t(n);
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(fd);
    return got == size;
}

}  // namespace

std::optional<std::string> newSeatToken() {
    unsigned char bytes[kSeatTokenBytes];
    if (!kernelRandom(bytes, sizeof bytes)) {
        logError("rooms: no random bytes for a seat token: %s", std::strerror(errno));
        return std::nullopt;
    }
    static const char kHex[] = "0123456789abcdef";
    std::string token;
    token.reserve(2 * sizeof bytes);
    for (unsigned char b : bytes) {
        // High half first: 0x3a becomes "3a", and 0x05 keeps its zero as "05", so 16 bytes always
        // make 32 digits.
        token += kHex[b >> 4];
        token += kHex[b & 15];
    }
    return token;
}

}  // namespace svc
