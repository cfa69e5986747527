#include "service/rooms/StateCode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <queue>
#include <vector>

namespace svc {
namespace {

// Bits into a string that grows, for the few texts made once.
class GrowingBits {
public:
    void put(uint32_t bits, int count) {
        for (int i = 0; i < count; ++i, ++total) {
            if (total % 8 == 0) text.push_back('\0');
            if ((bits >> i) & 1) text.back() = char(text.back() | (1 << (total % 8)));
        }
    }
    void finishByte() { total = (total + 7) / 8 * 8; }
    std::string text;
    long total = 0;
};

// Code lengths of a Huffman code for the frequencies, none longer than maxBits (rare symbols
// are made less rare until it fits); a symbol of frequency 0 gets no code.
std::vector<uint8_t> huffmanLengths(std::vector<uint64_t> freqs, int maxBits) {
    const size_t n = freqs.size();
    std::vector<uint8_t> lengths(n, 0);
    for (uint64_t floor = 0;; floor = floor ? floor * 2 : 1) {
        std::vector<uint64_t> f = freqs;
        for (auto& v : f)
            if (v) v = std::max(v, floor);
        // Nodes: leaves 0..n-1, then inner nodes; parent links give each leaf's depth.
        std::vector<size_t> parent(2 * n, 0);
        using Node = std::pair<uint64_t, size_t>;
        std::priority_queue<Node, std::vector<Node>, std::greater<Node>> queue;
        for (size_t i = 0; i < n; ++i)
            if (f[i]) queue.push({f[i], i});
        size_t next = n;
        if (queue.size() == 1) {  // one symbol still needs a one-bit code
            lengths.assign(n, 0);
            lengths[queue.top().second] = 1;
            return lengths;
        }
        while (queue.size() > 1) {
            Node a = queue.top();
            queue.pop();
            Node b = queue.top();
            queue.pop();
            parent[a.second] = parent[b.second] = next;
            queue.push({a.first + b.first, next++});
        }
        const size_t root = next - 1;
        int longest = 0;
        for (size_t i = 0; i < n; ++i) {
            if (!f[i]) continue;
            int depth = 0;
            for (size_t at = i; at != root; at = parent[at]) ++depth;
            lengths[i] = uint8_t(depth);
            longest = std::max(longest, depth);
        }
        if (longest <= maxBits) return lengths;
    }
}

// Canonical codes for the lengths, bit-reversed (deflate sends a code's top bit first).
std::vector<uint16_t> canonicalCodes(const std::vector<uint8_t>& lengths) {
    int count[16] = {};
    for (uint8_t l : lengths) ++count[l];
    count[0] = 0;
    int nextCode[16] = {};
    for (int bits = 1, code = 0; bits < 16; ++bits) {
        code = (code + count[bits - 1]) << 1;
        nextCode[bits] = code;
    }
    std::vector<uint16_t> codes(lengths.size(), 0);
    for (size_t i = 0; i < lengths.size(); ++i) {
        int l = lengths[i];
        if (!l) continue;
        int code = nextCode[l]++, reversed = 0;
        for (int b = 0; b < l; ++b) reversed |= ((code >> b) & 1) << (l - 1 - b);
        codes[i] = uint16_t(reversed);
    }
    return codes;
}

// A state as the game writes one: the members in their order, a name, a heading, and the trail
// the snake's head left behind it on a slow curve, a point per frame (most of every state).
std::string typicalState(int seed) {
    const double step = 4 + seed % 7;  // pixels a frame: slow, fast, sped up
    double angle = seed * 0.71, x = 1500 + (seed * 1733) % 6000, y = 1500 + (seed * 977) % 2000;
    const int points = 6 * (10 + seed % 4 * 10);
    std::vector<int> xs, ys;
    for (int i = 0; i < points; ++i) {
        xs.push_back(int(x));
        ys.push_back(int(y));
        angle += 0.02 * (seed % 5 - 2);
        x -= step * std::cos(angle);
        y -= step * std::sin(angle);
    }
    char heading[64];
    std::snprintf(heading, sizeof heading, "\"dirX\":%.17g,\"dirY\":%.17g", std::cos(seed * 0.71),
                  std::sin(seed * 0.71));
    const std::string id = std::to_string(10000 + seed * 7919 % 90000);
    std::string s = "{\"uid\":\"u" + id + "\",\"name\":\"Player " + id + "\",\"roomId\":\"" +
                    std::to_string(1 + seed * 13 % 400) + "\",\"playerId\":" + std::to_string(seed % 10) +
                    ",\"curSpeedScale\":" + std::to_string(1 + seed % 2) +
                    ",\"len\":" + std::to_string(points / 6) + ",\"breakNum\":" + std::to_string(seed % 4) +
                    ",\"snakeScale\":0.7,\"isInvincible\":0,\"status\":0," + heading + ",\"posXList\":[";
    for (size_t i = 0; i < xs.size(); ++i) s += (i ? "," : "") + std::to_string(xs[i]);
    s += "],\"posYList\":[";
    for (size_t i = 0; i < ys.size(); ++i) s += (i ? "," : "") + std::to_string(ys[i]);
    return s + "],\"updateTime\":" + std::to_string(1766491200 + seed) + "}";
}

// Repeats of 3 to 258 bytes: at most 32 bytes back where a trail's numbers repeat the digits of
// the one before (or the same number again and again), at most 8 KB back where a key repeats
// text of an earlier one (distance codes 0 to 25).
constexpr int kMinMatch = 3, kMaxMatch = 258, kMaxDistance = 32, kMaxKeyDistance = 8192;
constexpr int kEndOfBlock = 256, kLitLenSymbols = 286, kDistSymbols = 26;

struct ExtraCode {
    int base, extraBits;
};
constexpr ExtraCode kLengthCodes[kLitLenSymbols - 257] = {
    {3, 0},  {4, 0},  {5, 0},  {6, 0},   {7, 0},   {8, 0},   {9, 0},   {10, 0},  {11, 1}, {13, 1},
    {15, 1}, {17, 1}, {19, 2}, {23, 2},  {27, 2},  {31, 2},  {35, 3},  {43, 3},  {51, 3}, {59, 3},
    {67, 4}, {83, 4}, {99, 4}, {115, 4}, {131, 5}, {163, 5}, {195, 5}, {227, 5}, {258, 0}};
constexpr ExtraCode kDistanceCodes[kDistSymbols] = {
    {1, 0},   {2, 0},   {3, 0},    {4, 0},    {5, 1},     {7, 1},     {9, 2},     {13, 2},   {17, 3},
    {25, 3},  {33, 4},  {49, 4},   {65, 5},   {97, 5},    {129, 6},   {193, 6},   {257, 7},  {385, 7},
    {513, 8}, {769, 8}, {1025, 9}, {1537, 9}, {2049, 10}, {3073, 10}, {4097, 11}, {6145, 11}};

// The code of each length 3 to 258 (0..2 unused), and of each distance 0 to 32 (0 unused).
constexpr std::array<uint8_t, kMaxMatch + 1> kLengthCodeOf = [] {
    std::array<uint8_t, kMaxMatch + 1> of{};
    for (int l = kMinMatch, code = 0; l <= kMaxMatch; ++l) {
        while (code + 1 < kLitLenSymbols - 257 && kLengthCodes[code + 1].base <= l) ++code;
        of[size_t(l)] = uint8_t(code);
    }
    return of;
}();
constexpr std::array<uint8_t, kMaxDistance + 1> kDistanceCodeOf = [] {
    std::array<uint8_t, kMaxDistance + 1> of{};
    for (int d = 1, code = 0; d <= kMaxDistance; ++d) {
        while (code + 1 < kDistSymbols && kDistanceCodes[code + 1].base <= d) ++code;
        of[size_t(d)] = uint8_t(code);
    }
    return of;
}();

// The code of a distance 1 to kMaxKeyDistance.
int distanceCodeOf(size_t distance) {
    if (distance <= size_t(kMaxDistance)) return kDistanceCodeOf[distance];
    int code = 0;
    while (code + 1 < kDistSymbols && size_t(kDistanceCodes[code + 1].base) <= distance) ++code;
    return code;
}

// Where the keys of a state begin: a quote, by the two bytes after it, the latest of each.
class Quotes {
public:
    // Every quote before i, as a scan from the start would have seen them.
    Quotes(const char* t, size_t n, size_t i) {
        for (size_t q = 0; q < i; ++q)
            if (t[q] == '"') add(t, n, q);
    }
    // The latest earlier quote followed by the same two bytes as the one at q (npos: none).
    size_t find(const char* t, size_t n, size_t q) const {
        if (q + 2 >= n) return std::string_view::npos;
        const size_t seen = latest[slot(t, q)];
        if (!seen) return std::string_view::npos;
        const size_t from = seen - 1;
        return t[from + 1] == t[q + 1] && t[from + 2] == t[q + 2] ? from : std::string_view::npos;
    }
    void add(const char* t, size_t n, size_t q) {
        if (q + 2 < n) latest[slot(t, q)] = q + 1;
    }

private:
    static size_t slot(const char* t, size_t q) {
        return (uint8_t(t[q + 1]) * 31u + uint8_t(t[q + 2])) & 63u;
    }
    size_t latest[64] = {};  // place + 1; 0 for none
};

constexpr int kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// The code's lengths, run-length coded (16 repeats the previous length 3 to 6 times, 17 and 18
// give runs of zeros), after the counts of each alphabet. Unused distance codes, shorter runs and
// unused entries of the code-length code are spellings of the same code: the first that ends on
// the residue (the bits in the last byte) wins; false when none does.
bool writeHeader(const uint8_t* lengths, const uint8_t* distanceLengths, int residue, GrowingBits& out) {
    struct Symbol {
        int code, extra, extraBits;
    };
    for (size_t longestRun = 6; longestRun >= 3; --longestRun)
        for (int distanceCount = kDistSymbols; distanceCount <= 30; ++distanceCount) {
            std::vector<uint8_t> all(lengths, lengths + kLitLenSymbols);
            all.insert(all.end(), distanceLengths, distanceLengths + kDistSymbols);
            all.resize(size_t(kLitLenSymbols + distanceCount), 0);
            std::vector<Symbol> symbols;
            for (size_t i = 0; i < all.size();) {
                size_t run = 1;
                while (i + run < all.size() && all[i + run] == all[i]) ++run;
                size_t left = run;
                if (all[i] == 0) {
                    while (left >= 11) {
                        size_t take = std::min<size_t>(left, 138);
                        symbols.push_back({18, int(take - 11), 7});
                        left -= take;
                    }
                    if (left >= 3) {
                        symbols.push_back({17, int(left - 3), 3});
                        left = 0;
                    }
                } else {
                    symbols.push_back({all[i], 0, 0});
                    --left;
                    while (left >= 3) {
                        size_t take = std::min<size_t>(left, longestRun);
                        symbols.push_back({16, int(take - 3), 2});
                        left -= take;
                    }
                }
                for (; left > 0; --left) symbols.push_back({all[i], 0, 0});
                i += run;
            }
            std::vector<uint64_t> clFreqs(19, 0);
            for (const auto& s : symbols) ++clFreqs[size_t(s.code)];
            std::vector<uint8_t> clLengths = huffmanLengths(clFreqs, 7);
            std::vector<uint16_t> clCodes = canonicalCodes(clLengths);
            int fewest = 19;
            while (fewest > 4 && clLengths[size_t(kCodeLengthOrder[fewest - 1])] == 0) --fewest;
            long body = 0;
            for (const auto& s : symbols) body += clLengths[size_t(s.code)] + s.extraBits;
            for (int hclen = fewest; hclen <= 19; ++hclen) {
                const long bits = 1 + 2 + 5 + 5 + 4 + 3 * hclen + body;
                if (bits % 8 != residue) continue;
                GrowingBits& header = out;
                header.put(0, 1);  // not the stream's last block
                header.put(2, 2);  // dynamic Huffman codes
                header.put(kLitLenSymbols - 257, 5);
                header.put(uint32_t(distanceCount - 1), 5);
                header.put(uint32_t(hclen - 4), 4);
                for (int i = 0; i < hclen; ++i) header.put(clLengths[size_t(kCodeLengthOrder[i])], 3);
                for (const auto& s : symbols) {
                    header.put(clCodes[size_t(s.code)], clLengths[size_t(s.code)]);
                    if (s.extraBits) header.put(uint32_t(s.extra), s.extraBits);
                }
                return true;
            }
        }
    return false;
}

}  // namespace

const StateCode& StateCode::instance() {
    static const StateCode code;
    return code;
}

// Repeats are looked for only where a number of a list begins (its comma and first digits often
// repeat those of the number before) and where a key begins (a quote: keys and their
// punctuation repeat parts of earlier ones). Looking everywhere (a hash of every place) found a
// few more and took three times as long. The sink gets literals(text, i) (write bytes up to
// the next comma or quote, answer where it stopped) and repeat(at, length, distance, lastComma)
// for a repeat the code makes shorter than its bytes, with the last comma before it. The text
// must be followed by kPadding (read, never matched).
namespace {

// Where a run of bytes ends: where a repeat may begin (the text's padding begins with a comma, so
// no run goes past its end).
constexpr std::array<bool, 256> kStops = [] {
    std::array<bool, 256> stops{};
    stops[uint8_t(',')] = stops[uint8_t('"')] = true;
    return stops;
}();
inline bool stopsLiterals(char c) {
    return kStops[uint8_t(c)];
}
constexpr char kPadding[8] = {',', 0, 0, 0, 0, 0, 0, 0};

// How many bytes at b repeat those at a, at most limit; reads 8 bytes at a time (see scan).
inline size_t matchLength(const char* a, const char* b, size_t limit) {
    size_t length = 0;
    while (length < limit) {
        uint64_t x, y;
        std::memcpy(&x, a + length, 8);
        std::memcpy(&y, b + length, 8);
        if (const uint64_t differ = x ^ y) {
            length += size_t(__builtin_ctzll(differ) / 8);  // little-endian: the first byte is the lowest
            break;
        }
        length += 8;
    }
    return std::min(length, limit);
}

}  // namespace

int StateCode::literalBits(const char* bytes, size_t count) const {
    int bits = 0;
    for (size_t k = 0; k < count; ++k) bits += lengths[uint8_t(bytes[k])];
    return bits;
}

template <class Sink>
void StateCode::scan(std::string_view text, size_t i, size_t lastComma, Sink& sink) const {
    const size_t n = text.size();
    const char* t = text.data();
    Quotes quotes(t, n, i);
    while (i < n) {
        i = sink.literals(t, i);
        if (i == n) break;
        const size_t commaBefore = lastComma;  // where a scan from i on begins
        size_t from = std::string_view::npos;
        if (t[i] == ',') {
            from = lastComma;
            lastComma = i;
            if (from != std::string_view::npos && i - from > size_t(kMaxDistance))
                from = std::string_view::npos;
        } else {
            from = quotes.find(t, n, i);
            quotes.add(t, n, i);
            if (from != std::string_view::npos && i - from > size_t(kMaxKeyDistance))
                from = std::string_view::npos;
        }
        if (from != std::string_view::npos) {
            const size_t length = matchLength(t + from, t + i, std::min<size_t>(n - i, kMaxMatch));
            if (length >= size_t(kMinMatch)) {
                const size_t distance = i - from;
                const int packed = lengthPuts[length].count + distancePut(distance).count;
                // Its bytes cost at least the cheapest byte's bits each; summed only when in doubt.
                if (packed < int(length) * shortestLiteral || packed < literalBits(t + i, length)) {
                    sink.repeat(i, length, distance, commaBefore);
                    // Every quote counts as a key's start, inside a repeat too.
                    for (size_t k = i + 1; k < i + length; ++k)
                        if (t[k] == '"') quotes.add(t, n, k);
                    i += length;
                    continue;
                }
            }
        }
        sink.literal(uint8_t(t[i]));
        ++i;
    }
}

// One pass of the encoder: writes what scan hands it, and keeps the last repeats with the writer
// as it was before each, so that some of them can be spelt longer (one byte shorter and its last
// byte, or as its bytes) and the rest written again.
struct StateCode::Pass {
    // Bits from the lowest up, as deflate packs them, a 32-bit word at a time (a word store
    // cannot alias the writer's own 64-bit fields, so they stay in registers).
    struct Writer {
        uint32_t* at;
        uint64_t acc = 0;
        uint64_t used = 0;
        void put(uint32_t code, uint64_t count) {
            acc |= uint64_t(code) << used;
            used += count;
            if (used >= 32) {
                *at++ = uint32_t(acc);
                acc >>= 32;
                used -= 32;
            }
        }
        void put(Put p) { put(p.bits, p.count); }
        void padToByte() { put(0, (8 - used % 8) % 8); }
    };
    static constexpr int kNone = 1 << 20;
    enum Spelling : uint8_t { AS_IS, AS_BYTES, SHORTER };
    struct Repeat {
        size_t seq = 0, at = 0, length = 0, distance = 0, lastComma = 0;
        int extra[3] = {0, kNone, kNone};  // the extra bits of each spelling, worked out when needed
        Spelling spelling = AS_IS;
        Writer before{nullptr};  // the writer as it was before the repeat
    };
    // Enough that nearly every text finds respellings for any residue: of trails of 20 segments,
    // 16 left about one in four to the restart (60 bytes), 32 fewer, 64 none.
    static constexpr size_t kKept = 64;

    const StateCode& code;
    std::string_view text;
    const uint32_t* start;
    Writer out;
    bool rewriting = false;
    Repeat kept[kKept];
    size_t repeats = 0;   // seen on the first pass; while rewriting, the next one's number
    size_t ringFrom = 0;  // the number of the first repeat in the ring, once rewriting

    Pass(const StateCode& code, std::string_view text, uint32_t* to)
        : code(code), text(text), start(to), out{to} {}

    uint64_t bits() const { return uint64_t(out.at - start) * 32 + out.used; }
    void literal(uint8_t c) { out.put(code.literalPuts[c]); }
    size_t literals(const char* t, size_t i) {
        Writer w = out;
        for (; !stopsLiterals(t[i]); ++i) w.put(code.literalPuts[uint8_t(t[i])]);
        out = w;
        return i;
    }
    size_t firstKept() const {
        if (rewriting) return ringFrom;
        return repeats > kKept ? repeats - kKept : 0;
    }
    void repeat(size_t at, size_t length, size_t distance, size_t lastComma) {
        Spelling spelling = AS_IS;
        const size_t seq = repeats++;
        if (!rewriting) {
            Repeat& r = kept[seq % kKept];
            r.seq = seq;
            r.at = at;
            r.length = length;
            r.distance = distance;
            r.lastComma = lastComma;
            r.spelling = AS_IS;
            r.before = out;
        } else if (seq >= firstKept()) {
            spelling = kept[seq % kKept].spelling;
        }
        if (spelling == AS_BYTES) {
            for (size_t k = 0; k < length; ++k) literal(uint8_t(text[at + k]));
            return;
        }
        if (spelling == SHORTER) --length;
        out.put(code.lengthPuts[length]);
        out.put(code.distancePut(distance));
        if (spelling == SHORTER) literal(uint8_t(text[at + length]));
    }
    // Respells some of the kept repeats that add missing bits modulo 8 at the least cost (a
    // choice over them, by residue) and sets the pass to write again from the first respelt one
    // on; none when no choice adds them within limit bits. A spelling that adds a multiple of 8
    // bits is no use.
    const Repeat* respell(int missing, int limit) {
        // Latest first, so that less is written again; a few repeats past the first choice that
        // adds the missing bits are enough to find a cheaper one.
        Repeat* candidates[kKept];
        int cost[kKept + 1][8];
        Spelling how[kKept + 1][8];
        for (int r = 0; r < 8; ++r) cost[0][r] = r ? kNone : 0;
        size_t count = 0, enough = kKept;
        for (size_t seq = repeats; seq-- > firstKept() && count < enough;) {
            Repeat& rep = kept[seq % kKept];
            const int bits = code.lengthPuts[rep.length].count + code.distancePut(rep.distance).count;
            rep.extra[AS_BYTES] = code.literalBits(text.data() + rep.at, rep.length) - bits;
            rep.extra[SHORTER] = rep.length > size_t(kMinMatch)
                                     ? code.lengthPuts[rep.length - 1].count +
                                           code.lengths[uint8_t(text[rep.at + rep.length - 1])] -
                                           code.lengthPuts[rep.length].count
                                     : kNone;
            if (!(rep.extra[AS_BYTES] & 7) && (rep.extra[SHORTER] == kNone || !(rep.extra[SHORTER] & 7)))
                continue;
            const size_t j = count++;
            candidates[j] = &rep;
            for (int r = 0; r < 8; ++r) {
                cost[j + 1][r] = cost[j][r];
                how[j + 1][r] = AS_IS;
            }
            for (Spelling s : {AS_BYTES, SHORTER}) {
                if (rep.extra[s] == kNone || !(rep.extra[s] & 7)) continue;
                for (int r = 0; r < 8; ++r) {
                    if (cost[j][r] == kNone) continue;
                    const int to = (r + rep.extra[s]) & 7, c = cost[j][r] + rep.extra[s];
                    if (c < cost[j + 1][to]) {
                        cost[j + 1][to] = c;
                        how[j + 1][to] = s;
                    }
                }
            }
            if (enough == kKept && cost[j + 1][missing] != kNone) enough = count + 8;
        }
        if (cost[count][missing] > limit) return nullptr;
        const Repeat* earliest = nullptr;
        for (size_t j = count, r = size_t(missing); j > 0; --j) {
            Repeat& rep = *candidates[j - 1];
            rep.spelling = how[j][r];
            if (rep.spelling == AS_IS) continue;
            r = size_t((int(r) - rep.extra[rep.spelling]) & 7);
            if (!earliest || rep.seq < earliest->seq) earliest = &rep;
        }
        out = earliest->before;
        ringFrom = firstKept();
        repeats = earliest->seq;
        rewriting = true;
        return earliest;
    }
};

void StateCode::makePuts() {
    shortestLiteral = 15;
    for (size_t c = 0; c < 256; ++c)
        if (lengths[c]) shortestLiteral = std::min<int>(shortestLiteral, lengths[c]);
    for (size_t c = 0; c < 256; ++c) literalPuts[c] = {codes[c], lengths[c]};
    for (size_t l = kMinMatch; l <= size_t(kMaxMatch); ++l) {
        const size_t code = kLengthCodeOf[l], symbol = 257 + code;
        lengthPuts[l] = {codes[symbol] | uint32_t(l - size_t(kLengthCodes[code].base)) << lengths[symbol],
                         uint8_t(lengths[symbol] + kLengthCodes[code].extraBits)};
    }
    for (size_t d = 1; d <= size_t(kMaxDistance); ++d) distancePuts[d] = distancePutOf(d);
}

StateCode::Put StateCode::distancePutOf(size_t d) const {
    const size_t code = size_t(distanceCodeOf(d));
    return {distanceCodes[code] | uint32_t(d - size_t(kDistanceCodes[code].base)) << distanceLengths[code],
            uint8_t(distanceLengths[code] + kDistanceCodes[code].extraBits)};
}

StateCode::StateCode() {
    // Every byte may occur (names are any UTF-8): those states are made of, and the repeats
    // within their trails, weigh far more.
    std::vector<uint64_t> freqs(kLitLenSymbols, 1), distanceFreqs(kDistSymbols, 1);
    for (int b = 0x80; b < 0x100; ++b) freqs[size_t(b)] = 4;  // the bytes of names in other scripts
    for (int c = ' '; c < 0x7f; ++c) freqs[size_t(c)] = 8;
    for (size_t i = 0; i < 256; ++i) lengths[i] = 8;  // to weigh repeats while counting
    for (size_t i = 257; i < size_t(kLitLenSymbols); ++i) lengths[i] = 6;
    for (auto& l : distanceLengths) l = 4;
    makePuts();
    struct Counter {
        std::vector<uint64_t>&freqs, &distanceFreqs;
        void literal(uint8_t c) { freqs[c] += 64; }
        size_t literals(const char* t, size_t i) {
            for (; !stopsLiterals(t[i]); ++i) literal(uint8_t(t[i]));
            return i;
        }
        void repeat(size_t, size_t length, size_t distance, size_t) {
            freqs[size_t(257 + kLengthCodeOf[length])] += 64;
            distanceFreqs[size_t(distanceCodeOf(distance))] += 64;
        }
    } counter{freqs, distanceFreqs};
    for (int seed = 0; seed < 48; ++seed) {
        const std::string text = typicalState(seed), padded = text + std::string(kPadding, sizeof kPadding);
        scan(std::string_view(padded.data(), text.size()), 0, std::string_view::npos, counter);
        freqs[kEndOfBlock] += 1;
    }
    std::vector<uint8_t> litLengths = huffmanLengths(freqs, 15);
    std::vector<uint16_t> litCodes = canonicalCodes(litLengths);
    std::copy(litLengths.begin(), litLengths.end(), lengths);
    std::copy(litCodes.begin(), litCodes.end(), codes);
    std::vector<uint8_t> distLengths = huffmanLengths(distanceFreqs, 15);
    std::vector<uint16_t> distCodes = canonicalCodes(distLengths);
    std::copy(distLengths.begin(), distLengths.end(), distanceLengths);
    std::copy(distCodes.begin(), distCodes.end(), distanceCodes);
    makePuts();

    // Packed words are written out as they lie in memory: deflate's order on a little-endian host.
    const uint32_t probe = 1;
    char lowest = 0;
    std::memcpy(&lowest, &probe, 1);
    if (lowest != 1) return;
    // The reply's first state takes its separator's bits from the opening's last byte.
    const int comma = commaBits(), open = lengths[uint8_t('[')];
    if (comma < 1 || comma > 7) return;
    GrowingBits start, again;
    if (!writeHeader(lengths, distanceLengths, ((comma - open) % 8 + 8) % 8, start)) return;
    start.put(codes[uint8_t('[')], open);
    if (start.total % 8 != comma) return;
    opening_ = start.text;
    if (!writeHeader(lengths, distanceLengths, 0, again)) return;
    restart_ = again.text;

    GrowingBits end;
    end.put(codes[uint8_t(']')], lengths[uint8_t(']')]);
    end.put(codes[kEndOfBlock], lengths[kEndOfBlock]);
    end.put(1, 1);  // the last block: fixed codes, holding only its end (seven zero bits)
    end.put(1, 2);
    end.put(0, 7);
    end.finishByte();
    closing_ = end.text;
    ready_ = true;
}

void StateCode::encode(std::initializer_list<std::string_view> parts, std::string& out) const {
    // Repeats may reach back across the parts: they are matched in one text.
    thread_local std::string joined;
    thread_local std::vector<uint32_t> words;
    joined.clear();
    for (std::string_view part : parts) joined += part;
    const size_t size = joined.size();
    joined.append(kPadding, sizeof kPadding);  // see scan
    const std::string_view text(joined.data(), size);
    // A byte takes at most 15 bits; then the restart and the last word.
    words.resize(text.size() / 2 + restart_.size() / 4 + 16);
    Pass pass(*this, text, words.data());
    pass.literal(uint8_t(','));
    scan(text, 0, std::string_view::npos, pass);

    // Bits to add to end on a whole byte: one respelling, two, or (rarely, as for an empty text)
    // ending the block and starting it again after an empty stored block. The text is written
    // again from the first respelt repeat on.
    const int missing = int((8 - pass.bits() % 8) % 8);
    if (missing) {
        // A restart: its end of block, a stored block's 3 bits and padding, 4 bytes, the header.
        const int restartBits = lengths[kEndOfBlock] + 3 + 7 + 32 + int(restart_.size()) * 8;
        if (const Pass::Repeat* from = pass.respell(missing, restartBits)) {
            scan(text, from->at, from->lastComma, pass);
        } else {
            pass.out.put(codes[kEndOfBlock], lengths[kEndOfBlock]);
            pass.out.put(0, 3);  // a stored block, not the last: to a whole byte, then length 0 and ~0
            pass.out.padToByte();
            pass.out.put(0xffff0000u, 32);
            for (char c : restart_) pass.out.put(uint8_t(c), 8);
        }
    }
    const uint64_t bytes = pass.bits() / 8;
    pass.out.put(0, 31);  // the last bits out to their word
    const size_t at = out.size();
    out.resize(at + bytes);
    std::memcpy(&out[at], words.data(), bytes);  // little-endian words are deflate's byte order
}

}  // namespace svc
