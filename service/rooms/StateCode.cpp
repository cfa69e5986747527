#include "service/rooms/StateCode.h"

#include <algorithm>
#include <array>
#include <queue>
#include <vector>

namespace svc {
namespace {

// Writes bits from the lowest up, as deflate packs them.
class BitWriter {
public:
    explicit BitWriter(std::string& out) : out(out) {}
    void put(uint32_t bits, int count) {
        acc |= uint64_t(bits) << used;
        used += count;
        if (used >= 32) {
            char four[4] = {char(acc), char(acc >> 8), char(acc >> 16), char(acc >> 24)};
            out.append(four, 4);
            acc >>= 32;
            used -= 32;
        }
    }
    // Pads with zero bits to a whole byte and writes what is held.
    void finishByte() {
        while (used > 0) {
            out.push_back(char(acc));
            acc >>= 8;
            used = used > 8 ? used - 8 : 0;
        }
        acc = 0;
    }

private:
    std::string& out;
    uint64_t acc = 0;
    int used = 0;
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

// What states are made of: the members in their order, a name, and a trail of points whose
// digits and commas are most of every state.
std::string typicalState() {
    std::string s =
        "{\"uid\":\"u12345678\",\"name\":\"Player 12\",\"roomId\":\"123\",\"playerId\":7,\"curSpeedScale\":1,"
        "\"len\":20,\"breakNum\":2,\"snakeScale\":0.7,\"isInvincible\":0,\"status\":0,"
        "\"dirX\":0.2674988,\"dirY\":-0.9635582,\"posXList\":[";
    for (int axis = 0; axis < 2; ++axis) {
        for (int i = 0; i < 240; ++i) {
            if (i) s += ',';
            s += std::to_string(axis ? 5180 - i * 7 - i * i / 50 : 1204 + i * 9 + (i * 37) % 5);
        }
        s += axis ? "],\"updateTime\":1766491200}" : "],\"posYList\":[";
    }
    return s;
}

// Repeats of 3 to 10 bytes (length codes 257 to 264, no extra bits) at most 32 bytes back
// (distance codes 0 to 9): where a trail's numbers repeat the digits of the one before.
constexpr int kMinMatch = 3, kMaxMatch = 10, kMaxDistance = 32;
constexpr int kEndOfBlock = 256, kLitLenSymbols = 257 + kMaxMatch - kMinMatch + 1, kDistSymbols = 10;
struct DistanceCode {
    int base, extraBits;
};
constexpr DistanceCode kDistanceCodes[kDistSymbols] = {{1, 0}, {2, 0},  {3, 0},  {4, 0},  {5, 1},
                                                       {7, 1}, {9, 2}, {13, 2}, {17, 3}, {25, 3}};

// The distance code of each distance 0 to 32 (0 is none).
constexpr std::array<uint8_t, kMaxDistance + 1> kDistanceCodeOf = [] {
    std::array<uint8_t, kMaxDistance + 1> of{};
    for (int d = 1, code = 0; d <= kMaxDistance; ++d) {
        while (code + 1 < kDistSymbols && kDistanceCodes[code + 1].base <= d) ++code;
        of[size_t(d)] = uint8_t(code);
    }
    return of;
}();

int distanceCode(int distance) {
    return kDistanceCodeOf[size_t(distance)];
}

constexpr int kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

}  // namespace

const StateCode& StateCode::instance() {
    static const StateCode code;
    return code;
}

// Repeats are looked for only where a number of a list begins: its comma and first digits
// often repeat those of the number before. Looking everywhere (a hash of every place) found a
// few more and took three times as long.
template <class Literal, class Repeat>
void StateCode::parse(std::string_view text, bool weigh, Literal literal, Repeat repeat) const {
    const size_t n = text.size();
    size_t lastComma = std::string_view::npos;
    for (size_t i = 0; i < n;) {
        if (text[i] == ',') {
            const size_t from = lastComma;
            lastComma = i;
            if (from != std::string_view::npos && i - from <= size_t(kMaxDistance)) {
                size_t length = 1;
                while (length < size_t(kMaxMatch) && i + length < n && text[i + length] == text[from + length])
                    ++length;
                if (length >= size_t(kMinMatch)) {
                    const int distance = int(i - from);
                    const int dcode = distanceCode(distance);
                    int plain = 0;
                    for (size_t k = 0; k < length; ++k) plain += lengths[uint8_t(text[i + k])];
                    const int packed = lengths[257 + length - kMinMatch] + distanceLengths[dcode] +
                                       kDistanceCodes[dcode].extraBits;
                    if (!weigh || packed < plain) {
                        repeat(int(length), distance);
                        i += length;
                        continue;
                    }
                }
            }
        }
        literal(uint8_t(text[i]));
        ++i;
    }
}

StateCode::StateCode() {
    // Every byte may occur (names are any UTF-8): those a state is made of, and the repeats
    // within its trail, weigh far more.
    std::vector<uint64_t> freqs(kLitLenSymbols, 1), distanceFreqs(kDistSymbols, 1);
    parse(
        typicalState(), false, [&](uint8_t c) { freqs[c] += 64; },
        [&](int length, int distance) {
            freqs[size_t(257 + length - kMinMatch)] += 64;
            distanceFreqs[size_t(distanceCode(distance))] += 64;
        });
    freqs[kEndOfBlock] = 64;  // once per state
    std::vector<uint8_t> litLengths = huffmanLengths(freqs, 15);
    std::vector<uint16_t> litCodes = canonicalCodes(litLengths);
    std::copy(litLengths.begin(), litLengths.end(), lengths);
    std::copy(litCodes.begin(), litCodes.end(), codes);
    std::vector<uint8_t> distLengths = huffmanLengths(distanceFreqs, 15);
    std::vector<uint16_t> distCodes = canonicalCodes(distLengths);
    std::copy(distLengths.begin(), distLengths.end(), distanceLengths);
    std::copy(distCodes.begin(), distCodes.end(), distanceCodes);

    // The lengths of both codes, run-length coded: 16 repeats the previous length 3 to 6 times.
    std::vector<uint8_t> all(litLengths.begin(), litLengths.end());
    all.insert(all.end(), distLengths.begin(), distLengths.end());
    struct Symbol {
        int code, extra, extraBits;
    };
    std::vector<Symbol> symbols;
    for (size_t i = 0; i < all.size();) {
        symbols.push_back({all[i], 0, 0});
        size_t run = 1;
        while (i + run < all.size() && all[i + run] == all[i]) ++run;
        size_t left = run - 1;
        while (left >= 3) {
            size_t take = std::min<size_t>(left, 6);
            symbols.push_back({16, int(take - 3), 2});
            left -= take;
        }
        for (; left > 0; --left) symbols.push_back({all[i], 0, 0});
        i += run;
    }
    std::vector<uint64_t> clFreqs(19, 0);
    for (const auto& s : symbols) ++clFreqs[size_t(s.code)];
    std::vector<uint8_t> clLengths = huffmanLengths(clFreqs, 7);
    std::vector<uint16_t> clCodes = canonicalCodes(clLengths);
    int hclen = 19;
    while (hclen > 4 && clLengths[size_t(kCodeLengthOrder[hclen - 1])] == 0) --hclen;

    BitWriter bits(header);
    bits.put(0, 1);  // not the stream's last block
    bits.put(2, 2);  // dynamic Huffman codes
    bits.put(kLitLenSymbols - 257, 5);
    bits.put(kDistSymbols - 1, 5);
    bits.put(uint32_t(hclen - 4), 4);
    for (int i = 0; i < hclen; ++i) bits.put(clLengths[size_t(kCodeLengthOrder[i])], 3);
    headerBits = 1 + 2 + 5 + 5 + 4 + 3 * hclen;
    for (const auto& s : symbols) {
        bits.put(clCodes[size_t(s.code)], clLengths[size_t(s.code)]);
        headerBits += clLengths[size_t(s.code)];
        if (s.extraBits) {
            bits.put(uint32_t(s.extra), s.extraBits);
            headerBits += s.extraBits;
        }
    }
    bits.finishByte();
}

void StateCode::encode(std::initializer_list<std::string_view> parts, std::string& out) const {
    // Repeats may reach back across the parts: they are matched in one text.
    thread_local std::string text;
    text.clear();
    for (std::string_view part : parts) text += part;
    BitWriter bits(out);
    // The header's bits, a byte at a time (the last byte only in part).
    for (int done = 0; done < headerBits; done += 8) {
        int count = std::min(8, headerBits - done);
        bits.put(uint8_t(header[size_t(done / 8)]) & ((1u << count) - 1), count);
    }
    parse(
        text, true, [&](uint8_t c) { bits.put(codes[c], lengths[c]); },
        [&](int length, int distance) {
            const size_t symbol = size_t(257 + length - kMinMatch);
            bits.put(codes[symbol], lengths[symbol]);
            const int dcode = distanceCode(distance);
            bits.put(distanceCodes[dcode], distanceLengths[dcode]);
            if (kDistanceCodes[dcode].extraBits)
                bits.put(uint32_t(distance - kDistanceCodes[dcode].base), kDistanceCodes[dcode].extraBits);
        });
    bits.put(codes[kEndOfBlock], lengths[kEndOfBlock]);
    bits.put(0, 3);  // an empty stored block: its header, a whole byte, then length 0 and ~0
    bits.finishByte();
    out.append("\x00\x00\xff\xff", 4);
}

}  // namespace svc
