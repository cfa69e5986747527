/*
 * Checks the DES and scramble functions of the wire code against one fixed ciphertext, a table of
 * sizes, round trips and damaged input. The tests share one eight-character key and no other
 * state, so they run in any order. Failure is expected to show as an empty or shortened string,
 * not as an exception.
 */
#include <gtest/gtest.h>

#include "wire/Des.h"
#include "wire/Scramble.h"

namespace {
const std::string kKey = "12345678";

std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // Iterating as unsigned char matters: a negative char shifted right would give a negative
    // index into digits.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}
}  // namespace

TEST(Des, KnownAnswer) { EXPECT_EQ(hex(wire::desEncrypt("abc", kKey)), "c24b98fad5c0580e"); }

// The size is (n / 8 + 1) * 8, so a whole-block text still gains a full block: 7 gives 8, but 8
// gives 16.
TEST(Des, CiphertextIsWholeBlocksAtLeastOneLonger) {
    struct Case {
        size_t plainLength;
        size_t cipherLength;
    } cases[] = {{0, 8}, {3, 8}, {7, 8}, {8, 16}, {16, 24}, {17, 24}};
    for (const auto& c : cases) {
        EXPECT_EQ(wire::desEncrypt(std::string(c.plainLength, 'x'), kKey).size(), c.cipherLength)
            << c.plainLength;
    }
}

// 261 bytes go in. The five trailing zeros would be lost if padding were removed by stripping zero
// bytes.
TEST(Des, RoundTripKeepsEveryByteValue) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    all += std::string(5, '\0');
    EXPECT_EQ(wire::desDecrypt(wire::desEncrypt(all, kKey), kKey), all);
}

TEST(Des, DamagedInputDropsTheBadLastBlockWithoutCrashing) {
    std::string cipher = wire::desEncrypt("0123456789abcdefXYZ", kKey);  // three blocks
    // 19 bytes encrypt to 24. A wrong key must cost the whole last block, never leave part of it,
    // hence a multiple of eight.
    EXPECT_EQ(wire::desDecrypt(cipher, "87654321").size() % 8, 0u);
    EXPECT_EQ(wire::desDecrypt(cipher.substr(0, 13), kKey).size() % 8, 0u);  // not whole blocks
    EXPECT_EQ(wire::desDecrypt("", kKey), "");
    // Even a short text encrypts to 8 bytes, so an empty result can only mean that the
    // five-character key was refused.
    EXPECT_EQ(wire::desEncrypt("abc", "short"), "");
}

TEST(Scramble, IsItsOwnInverseAndKeepsLength) {
    const std::string key = "0123456789abcdef0123456789abcdef";
    for (std::string text : {std::string("0"), std::string("1234567"), std::string(40, '7')}) {
        std::string once = wire::scramble(text, key);
        EXPECT_EQ(once.size(), text.size());
        // An XOR of equal characters would give a zero byte. The row of sevens meets a '7' in the
        // key, so it covers that case.
        EXPECT_EQ(once.find('\0'), std::string::npos);
        EXPECT_EQ(wire::scramble(once, key), text);
    }
    EXPECT_EQ(wire::scramble("0", key), "0");  // equal to the key character: unchanged
}

TEST(Scramble, KeyRepeatsEvery32Characters) {
    const std::string key = "0123456789abcdef0123456789abcdef";
    // Position 32 uses the first key character again, so equal plain characters there must give
    // equal output.
    std::string once = wire::scramble(std::string(40, 'z'), key);
    EXPECT_EQ(once.substr(32, 8), once.substr(0, 8));
}
