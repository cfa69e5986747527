#include "service/rooms/PkState.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace svc {
namespace {

enum class Kind { STRING, INT, NUMBER, UINT, INT_LIST };

struct Member {
    std::string_view key;
    Kind kind;
};

const Member kMembers[] = {
    {"uid", Kind::STRING},        {"name", Kind::STRING},       {"roomId", Kind::STRING},
    {"playerId", Kind::INT},      {"curSpeedScale", Kind::INT}, {"len", Kind::INT},
    {"breakNum", Kind::INT},      {"snakeScale", Kind::NUMBER}, {"isInvincible", Kind::INT},
    {"status", Kind::INT},        {"dirX", Kind::NUMBER},       {"dirY", Kind::NUMBER},
    {"posXList", Kind::INT_LIST}, {"posYList", Kind::INT_LIST}, {"updateTime", Kind::UINT},
};
constexpr int kMemberCount = int(sizeof kMembers / sizeof kMembers[0]);
constexpr int kUid = 0, kRoomId = 2, kStatus = 9, kPosX = 12;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A strict one-pass reader for exactly the state's shape: every post of every player goes
// through it, so it reads the text once and builds nothing. It follows the JSON grammar (any
// whitespace, escapes, number forms) and refuses everything else.
class Scanner {
public:
    explicit Scanner(std::string_view text) : p(text.data()), end(text.data() + text.size()) {}

    std::optional<PkState> state() {
        PkState out;
        unsigned seen = 0;
        size_t listSize[2] = {0, 0};
        int next = 0;  // the game writes the members in one order: try the one after the last first
        skipSpace();
        if (!take('{')) return std::nullopt;
        for (bool first = true;; first = false) {
            skipSpace();
            if (!first && !take(',')) break;
            skipSpace();
            std::string_view key;
            if (!rawString(key)) return std::nullopt;
            int m = memberOf(key, next);
            next = m + 1;
            if (m < 0 || (seen & (1u << m))) return std::nullopt;  // unknown, or given twice
            seen |= 1u << m;
            skipSpace();
            if (!take(':')) return std::nullopt;
            skipSpace();
            switch (kMembers[m].kind) {
                case Kind::STRING: {
                    std::string_view value;
                    bool plain = rawString(value);
                    if (!plain && (m == kUid || m == kRoomId || !escapedStringRest())) return std::nullopt;
                    if (m == kUid) out.uid = value;
                    if (m == kRoomId) out.roomId = value;
                    break;
                }
                case Kind::INT: {
                    int64_t v;
                    if (!integer(v) || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
                    if (m == kStatus) out.dead = v == 1;
                    break;
                }
                case Kind::UINT: {
                    int64_t v;
                    if (!integer(v) || v < 0 || v > int64_t(UINT32_MAX)) return std::nullopt;
                    break;
                }
                case Kind::NUMBER:
                    if (!number()) return std::nullopt;
                    break;
                case Kind::INT_LIST: {
                    size_t count = 0;
                    if (!intList(count)) return std::nullopt;
                    listSize[m == kPosX ? 0 : 1] = count;
                    break;
                }
            }
        }
        if (!take('}')) return std::nullopt;
        skipSpace();
        if (p != end || seen != (1u << kMemberCount) - 1 || listSize[0] != listSize[1]) return std::nullopt;
        return out;
    }

private:
    static int memberOf(std::string_view key, int hint) {
        if (hint < kMemberCount && kMembers[hint].key == key) return hint;
        for (int i = 0; i < kMemberCount; ++i)
            if (kMembers[i].key == key) return i;
        return -1;
    }

    bool take(char c) {
        if (p == end || *p != c) return false;
        ++p;
        return true;
    }
    void skipSpace() {
        while (p != end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
    }

    // A string without escapes, its text in value. False with p at a backslash when the string
    // has escapes (escapedStringRest reads on), false otherwise for a broken string.
    bool rawString(std::string_view& value) {
        if (!take('"')) return false;
        const char* start = p;
        while (p != end && *p != '"' && *p != '\\') {
            if (static_cast<unsigned char>(*p) < 0x20) return false;
            ++p;
        }
        if (p == end || *p == '\\') {
            value = {};
            return false;
        }
        value = std::string_view(start, size_t(p - start));
        ++p;
        return true;
    }

    // The rest of a string from a backslash on: every escape well-formed, surrogates paired.
    bool escapedStringRest() {
        if (p == end || *p != '\\') return false;
        while (p != end) {
            char c = *p++;
            if (c == '"') return true;
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') continue;
            if (p == end) return false;
            char e = *p++;
            if (std::strchr("\"\\/bfnrt", e) && e != '\0') continue;
            if (e != 'u') return false;
            unsigned unit;
            if (!hex4(unit)) return false;
            if (unit >= 0xDC00 && unit <= 0xDFFF) return false;  // a low half alone
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                unsigned low;
                if (!take('\\') || !take('u') || !hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            }
        }
        return false;
    }
    bool hex4(unsigned& unit) {
        if (end - p < 4) return false;
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            char c = *p++;
            unit <<= 4;
            if (isDigit(c))
                unit |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                unit |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                unit |= unsigned(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    // A JSON integer (no fraction, no exponent) of at most 18 digits.
    bool integer(int64_t& v) {
        bool negative = p != end && *p == '-';
        p += negative;
        const char* start = p;
        uint64_t n = 0;
        while (p != end) {
            unsigned d = unsigned(static_cast<unsigned char>(*p)) - '0';
            if (d > 9) break;
            n = n * 10 + d;
            ++p;
        }
        size_t digits = size_t(p - start);
        if (digits == 0 || digits > 18 || (digits > 1 && *start == '0')) return false;  // no leading zeros
        if (p != end && (*p == '.' || *p == 'e' || *p == 'E')) return false;
        v = negative ? -int64_t(n) : int64_t(n);
        return true;
    }

    // Any JSON number whose value is finite as a double.
    bool number() {
        const char* start = p;
        take('-');
        if (p == end || !isDigit(*p)) return false;
        if (*p == '0' && p + 1 != end && isDigit(p[1])) return false;
        while (p != end && isDigit(*p)) ++p;
        if (take('.')) {
            if (p == end || !isDigit(*p)) return false;
            while (p != end && isDigit(*p)) ++p;
        }
        if (p - start > 64) return false;
        if (p == end || (*p != 'e' && *p != 'E')) return true;  // under 64 digits: finite
        ++p;
        if (!take('+')) take('-');
        if (p == end || !isDigit(*p)) return false;
        while (p != end && isDigit(*p)) ++p;
        if (p - start > 64) return false;
        std::string copy(start, size_t(p - start));
        return std::isfinite(std::strtod(copy.c_str(), nullptr));
    }

    bool intList(size_t& count) {
        if (!take('[')) return false;
        skipSpace();
        if (take(']')) return true;
        for (;;) {
            if (const char* next = shortListInt()) {
                ++count;
                p = next + 1;
                if (*next == ']') return true;
                continue;
            }
            skipSpace();
            int64_t v;
            if (!integer(v) || v < INT32_MIN || v > INT32_MAX) return false;
            ++count;
            skipSpace();
            if (take(']')) return true;
            if (!take(',')) return false;
        }
    }

    // The game's lists are "12,-345,6": for a list integer of at most seven digits followed
    // directly by ',' or ']', the position of that separator, found eight bytes at a time
    // (such an integer always fits an int); null for anything else, which the general
    // reading then takes.
    const char* shortListInt() const {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        if (end - p < 9) return nullptr;
        const char* q = p + (*p == '-');
        uint64_t w;
        std::memcpy(&w, q, 8);
        constexpr uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ull, kThree = 0x3030303030303030ull;
        // A byte is a digit when its high half is 3 both as it is and with 6 added.
        uint64_t odd = ((w & kHigh) ^ kThree) | (((w + 0x0606060606060606ull) & kHigh) ^ kThree);
        uint64_t flags =
            (((odd & 0x7F7F7F7F7F7F7F7Full) + 0x7F7F7F7F7F7F7F7Full) | odd) & 0x8080808080808080ull;
        if (flags == 0) return nullptr;
        int digits = __builtin_ctzll(flags) >> 3;
        const char* after = q + digits;
        if (digits == 0 || (digits > 1 && *q == '0') || (*after != ',' && *after != ']')) return nullptr;
        return after;
#else
        return nullptr;
#endif
    }

    const char* p;
    const char* end;
};

}  // namespace

std::optional<PkState> PkState::check(std::string_view text) {
    return Scanner(text).state();
}

}  // namespace svc
