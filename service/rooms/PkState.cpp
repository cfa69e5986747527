// The PK state check: one pass over the text in a grammar RapidJSON accepts, then the value
// rules of a state. Differential tests and a fuzz target hold it against RapidJSON itself.
#include "service/rooms/PkState.h"

#include <charconv>
#include <cmath>
#include <cstdint>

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
constexpr int kUid = 0, kRoomId = 2, kSpeed = 4, kLen = 5, kBreakNum = 6, kScale = 7, kInvincible = 8,
              kStatus = 9, kDirX = 10, kDirY = 11, kPosX = 12;

// RapidJSON refuses a positive exponent above 308 whatever the digits before it ("0e400"), and
// its fast conversion may round a value near the double range's end up to infinity.
constexpr int kMaxExponent = 308;
constexpr double kMaxMagnitude = 1e300;
constexpr size_t kMaxMantissaChars = 64;
constexpr int kMaxListDigits = 6;  // map coordinates are far shorter

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The values of the state that its rules look at.
struct Values {
    int64_t integer[kMemberCount] = {};
    double number[kMemberCount] = {};
    size_t listSize[2] = {0, 0};
};

// A strict one-pass reader for exactly the state's shape: every post of every player goes
// through it, so it reads the text once and builds nothing.
class Scanner {
public:
    explicit Scanner(std::string_view text) : p(text.data()), end(text.data() + text.size()) {}

    bool state(PkState& out, Values& values) {
        unsigned seen = 0;
        int next = 0;  // the game writes the members in one order: try the one after the last first
        skipSpace();
        if (!take('{')) return false;
        for (bool first = true;; first = false) {
            skipSpace();
            if (!first && !take(',')) break;
            skipSpace();
            std::string_view key;
            bool escaped = false;
            if (!string(key, escaped) || escaped) return false;  // member names are never escaped
            int m = memberOf(key, next);
            if (m < 0 || (seen & (1u << m))) return false;  // unknown, or given twice
            next = m + 1;
            seen |= 1u << m;
            skipSpace();
            if (!take(':')) return false;
            skipSpace();
            if (!value(m, out, values)) return false;
        }
        if (!take('}')) return false;
        skipSpace();
        return p == end && seen == (1u << kMemberCount) - 1;
    }

private:
    bool value(int m, PkState& out, Values& values) {
        switch (kMembers[m].kind) {
            case Kind::STRING: {
                std::string_view text;
                bool escaped = false;
                if (!string(text, escaped)) return false;
                if (m != kUid && m != kRoomId) return true;
                if (escaped) return false;
                (m == kUid ? out.uid : out.roomId) = text;
                return true;
            }
            case Kind::INT:
                return integer(values.integer[m]) && values.integer[m] >= INT32_MIN &&
                       values.integer[m] <= INT32_MAX;
            case Kind::UINT:
                return integer(values.integer[m]) && values.integer[m] >= 0 &&
                       values.integer[m] <= int64_t(UINT32_MAX);
            case Kind::NUMBER:
                return number(values.number[m]);
            case Kind::INT_LIST: {
                bool x = m == kPosX;
                int limit = x ? PkState::kMapWidthPx : PkState::kMapHeightPx;
                return intList(-PkState::kMapMarginPx, limit + PkState::kMapMarginPx,
                               values.listSize[x ? 0 : 1]);
            }
        }
        return false;
    }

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

    // A string from its opening quote to its closing one: no raw control characters, every
    // escape well formed, surrogate escapes paired, the raw bytes UTF-8. text is what lies between
    // the quotes; escaped tells whether it holds escapes.
    bool string(std::string_view& text, bool& escaped) {
        if (!take('"')) return false;
        const char* start = p;
        while (p != end) {
            unsigned char c = static_cast<unsigned char>(*p);
            if (c == '"') {
                text = std::string_view(start, size_t(p - start));
                ++p;
                return true;
            }
            if (c < 0x20) return false;
            if (c == '\\') {
                escaped = true;
                ++p;
                if (!escape()) return false;
            } else if (c < 0x80) {
                ++p;
            } else if (!utf8()) {
                return false;
            }
        }
        return false;
    }

    // The escape after a backslash.
    bool escape() {
        if (p == end) return false;
        char e = *p++;
        switch (e) {
            case '"':
            case '\\':
            case '/':
            case 'b':
            case 'f':
            case 'n':
            case 'r':
            case 't':
                return true;
            case 'u':
                break;
            default:
                return false;
        }
        unsigned unit;
        if (!hex4(unit)) return false;
        if (unit >= 0xDC00 && unit <= 0xDFFF) return false;  // a low half alone
        if (unit < 0xD800 || unit > 0xDBFF) return true;
        unsigned low;
        return take('\\') && take('u') && hex4(low) && low >= 0xDC00 && low <= 0xDFFF;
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

    // One UTF-8 sequence of two to four bytes (RFC 3629: no overlong forms, no surrogates,
    // nothing above U+10FFFF). Names are shown by the other players' games.
    bool utf8() {
        unsigned char lead = static_cast<unsigned char>(*p);
        int more;
        unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (end - p <= more) return false;
        for (int i = 1; i <= more; ++i) {
            unsigned char c = static_cast<unsigned char>(p[i]);
            if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) return false;
        }
        p += more + 1;
        return true;
    }

    // A JSON integer (no fraction, no exponent) of at most 18 digits.
    bool integer(int64_t& v) {
        bool negative = take('-');
        const char* start = p;
        uint64_t n = 0;
        while (p != end && isDigit(*p)) n = n * 10 + unsigned(*p++ - '0');
        size_t digits = size_t(p - start);
        if (digits == 0 || digits > 18 || (digits > 1 && *start == '0')) return false;  // no leading zeros
        if (p != end && (*p == '.' || *p == 'e' || *p == 'E')) return false;
        v = negative ? -int64_t(n) : int64_t(n);
        return true;
    }

    // A JSON number whose magnitude is at most kMaxMagnitude (or that is tiny but not below the
    // double range).
    bool number(double& v) {
        const char* start = p;
        take('-');
        if (p == end || !isDigit(*p)) return false;
        if (*p == '0' && p + 1 != end && isDigit(p[1])) return false;
        while (p != end && isDigit(*p)) ++p;
        if (take('.')) {
            if (p == end || !isDigit(*p)) return false;
            while (p != end && isDigit(*p)) ++p;
        }
        if (size_t(p - start) > kMaxMantissaChars) return false;
        if (p != end && (*p == 'e' || *p == 'E')) {
            ++p;
            bool negative = take('-');
            if (!negative) take('+');
            if (p == end || !isDigit(*p)) return false;
            int exponent = 0;
            while (p != end && isDigit(*p)) {
                exponent = exponent * 10 + (*p++ - '0');
                if (exponent > 100000) exponent = 100000;  // saturates: only its size matters
            }
            if (!negative && exponent > kMaxExponent) return false;
        }
        auto [last, error] = std::from_chars(start, p, v);
        return error == std::errc() && last == p && std::fabs(v) <= kMaxMagnitude;
    }

    // [int, int, ...] of integers in [low, high]; count is their number.
    bool intList(int low, int high, size_t& count) {
        if (!take('[')) return false;
        skipSpace();
        if (take(']')) return true;
        for (;;) {
            if (!listInt(low, high)) return false;
            ++count;
            if (take(',')) {  // the game's lists have no spaces: "12,-345,6"
                skipSpace();
                continue;
            }
            skipSpace();
            if (take(']')) return true;
            if (!take(',')) return false;
            skipSpace();
        }
    }

    bool listInt(int low, int high) {
        bool negative = take('-');
        const char* start = p;
        int v = 0;
        while (p != end && isDigit(*p)) {
            if (p - start == kMaxListDigits) return false;
            v = v * 10 + (*p++ - '0');
        }
        long digits = p - start;
        if (digits == 0 || (digits > 1 && *start == '0')) return false;
        if (negative) v = -v;
        return v >= low && v <= high;
    }

    const char* p;
    const char* end;
};

// The rules the games reading a relay hold a state to (a state they would drop is not worth
// relaying), and those that keep the relay's own promises.
bool sane(const Values& v) {
    auto flag = [&v](int m) { return v.integer[m] == 0 || v.integer[m] == 1; };
    int64_t len = v.integer[kLen];
    if (len < 1 || len > PkState::kMaxLen || !flag(kStatus) || !flag(kInvincible)) return false;
    if (v.integer[kSpeed] != 1 && v.integer[kSpeed] != 2) return false;
    if (v.integer[kBreakNum] < 0 || !(v.number[kScale] >= 0.1 && v.number[kScale] <= 2.0)) return false;
    const size_t points = v.listSize[0];
    if (v.listSize[1] != points || points < size_t(PkState::kPointsPerSegment * len) ||
        points > size_t(PkState::kPointsPerSegment * PkState::kMaxLen))
        return false;
    // A heading the game cannot normalise: zero, vanishing, or one whose square overflows.
    double x = v.number[kDirX], y = v.number[kDirY];
    double square = x * x + y * y;
    return std::isfinite(square) && square >= 1e-6;
}

}  // namespace

std::optional<PkState> PkState::check(std::string_view text) {
    PkState out;
    Values values;
    if (!Scanner(text).state(out, values) || !sane(values)) return std::nullopt;
    out.dead = values.integer[kStatus] == 1;
    return out;
}

}  // namespace svc
