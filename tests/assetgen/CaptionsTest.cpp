// The caption table desc.xml: every number the game looks up has a text that fits its box.
#include <gtest/gtest.h>

#include <map>

#include "engine/assets/PropertyList.h"
#include "engine/assets/Value.h"
#include "tests/assetgen/AssetFiles.h"

using namespace assetgen_test;

namespace {

// Entries without an id, without content or with a non-integer id are skipped, so they show up in
// the tests as missing captions. When an id repeats, the last entry wins.
std::map<int, std::string> loadCaptions() {
    std::map<int, std::string> out;
    // The game reads the table with the engine's property-list reader.
    const eng::Value root = eng::PropertyList::parse(readAll(assetsDir() + "/desc.xml"), "desc.xml");
    for (const eng::Value& entry : root.asValueVector()) {
        const eng::ValueMap& d = entry.asValueMap();
        auto id = d.find("id"), content = d.find("content");
        if (id == d.end() || content == d.end() || id->second.getType() != eng::Value::Type::INTEGER)
            continue;
        out[id->second.asInt()] = content->second.asString();
    }
    return out;
}

// Width in font-size units: a CJK character is one em, ASCII about half.
double ems(const std::string& utf8) {
    double w = 0;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = utf8[i];
        // The lead byte alone gives the length of the UTF-8 sequence: 0xe4 lies below 0xf0 and
        // means three bytes, so the loop steps over the continuation bytes and counts one
        // character.
        const int len = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
        // Every character longer than one byte counts as a full em, so two ASCII letters and one
        // CJK character come to 0.55 + 0.55 + 1.0 = 2.1.
        w += len == 1 ? 0.55 : 1.0;
        i += len;
    }
    return w;
}

}  // namespace

TEST(AssetCaptions, EveryLookedUpNumberHasAText) {
    const std::map<int, std::string> captions = loadCaptions();
    const int numbers[] = {1,  3,  4,  10, 11, 14, 16, 18, 19, 20, 21, 22, 24, 25, 26, 27,
                           28, 30, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45,
                           46, 47, 48, 50, 51, 53, 57, 58, 60, 61, 62, 64, 65, 66, 67, 68,
                           69, 70, 71, 72, 73, 74, 75, 76, 78, 79, 80, 81, 82, 83, 85};
    for (int n : numbers) {
        // The assertion ends the test at the first missing number, before at() could throw on it;
        // an empty text only records a failure and the loop goes on.
        ASSERT_TRUE(captions.count(n)) << "caption " << n << " missing";
        EXPECT_FALSE(captions.at(n).empty()) << "caption " << n << " empty";
    }
}

TEST(AssetCaptions, TextsFitTheBoxesTheyAreDrawnIn) {
    const std::map<int, std::string> captions = loadCaptions();
    // number, box width in points, font size
    const struct {
        int id;
        double width, size;
    } boxes[] = {
        {1, 300, 50},  {3, 300, 50},  {4, 760, 60},  {11, 760, 60}, {16, 760, 60}, {19, 230, 25},
        {20, 230, 25}, {22, 230, 25}, {26, 200, 32}, {27, 200, 32}, {37, 200, 32}, {38, 200, 32},
        {40, 200, 32}, {43, 125, 32}, {44, 200, 32}, {45, 200, 32}, {51, 110, 36}, {53, 110, 36},
        {60, 200, 32}, {61, 200, 32}, {62, 200, 32}, {64, 260, 36}, {65, 260, 36}, {66, 125, 30},
        {67, 260, 36}, {68, 320, 60}, {69, 155, 30}, {71, 155, 30}, {73, 240, 42}, {74, 240, 42},
        {82, 760, 60}, {83, 640, 65}, {85, 760, 60},
    };
    for (const auto& b : boxes) {
        ASSERT_TRUE(captions.count(b.id));
        // The text is measured as a single line. Caption 1 has 300 points at size 50, so six CJK
        // characters fill it exactly and pass, while a seventh makes 350 and fails. Caption 43,
        // with 125 points at size 32, has room for three (96), not four (128).
        EXPECT_LE(ems(captions.at(b.id)) * b.size, b.width) << "caption " << b.id << " is too wide";
    }
}
