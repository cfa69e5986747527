// The snake skins on the generated battle sheet: no two look alike at a glance. Each skin's mean
// body colour (every body picture's visible pixels, in CIELAB) differs from every other skin's by
// a colour distance (CIE76 delta E) of 12 or more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/assetgen/AssetFiles.h"

using namespace assetgen_test;

namespace {

// Skins are numbered from 1, so this is also the highest number.
constexpr int kSkins = 29;
constexpr double kMinDistance = 12.0;

struct Lab {
    double l, a, b;
};

// Undoes the sRGB curve for a channel in 0 to 1: 0.5 becomes about 0.214.
double linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Takes sRGB channels in 0 to 1. White gives l near 100 with a and b near 0.
Lab toLab(double r, double g, double b) {
    r = linear(r);
    g = linear(g);
    b = linear(b);
    // sRGB to XYZ under D65, scaled by the white point.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    // Cube root with a straight line near black, where the root gets too steep. Both branches give
    // 6/29 at the limit, so there is no jump.
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double distance(const Lab& p, const Lab& q) {
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

}  // namespace

TEST(SkinColours, EveryPairOfSkinsDiffersInMeanBodyColour) {
    Sheet game;
    for (const Sheet& s : loadSheets())
        if (s.name == "game") game = s;
    ASSERT_TRUE(game.parsed) << "game.plist missing or malformed";
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    ASSERT_TRUE(decodePng(assetsDir() + "/" + game.texture, &w, &h, &rgba));

    // Slot 0 stays unused so that skin numbers index directly.
    std::vector<Lab> mean(kSkins + 1);
    for (int skin = 1; skin <= kSkins; ++skin) {
        double sum[3] = {0, 0, 0}, weight = 0;
        for (int variant = 1; variant <= 3; ++variant) {
            char name[20];
            // Skin 7, variant 2 gives body07_2.png.
            std::snprintf(name, sizeof name, "body%02d_%d.png", skin, variant);
            auto it = game.frames.find(name);
            // A skin may have fewer than three variants; the weight check below demands at least
            // one visible pixel.
            if (it == game.frames.end()) continue;
            const Rect& r = it->second;
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) {
                    const unsigned char* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
                    // Alpha is the pixel's weight: transparent ones add nothing, and half-covered
                    // edge pixels count half.
                    const double alpha = p[3] / 255.0;
                    for (int c = 0; c < 3; ++c) sum[c] += alpha * p[c] / 255.0;
                    weight += alpha;
                }
        }
        // Also keeps the divisions below from dividing by zero.
        ASSERT_GT(weight, 0) << "skin " << skin << " has no body picture";
        mean[skin] = toLab(sum[0] / weight, sum[1] / weight, sum[2] / weight);
    }
    double closest = 1e9;
    std::string closestPair;
    for (int i = 1; i <= kSkins; ++i)
        for (int j = i + 1; j <= kSkins; ++j) {
            // j starts above i, so each of the 406 pairs is compared once and no skin with itself.
            const double d = distance(mean[i], mean[j]);
            EXPECT_GE(d, kMinDistance) << "skins " << i << " and " << j << " look alike";
            if (d < closest) {
                closest = d;
                closestPair = std::to_string(i) + " and " + std::to_string(j);
            }
        }
    // Printed on success too, showing how much room is left above the minimum.
    std::printf("closest skins: %s, delta E %.1f\n", closestPair.c_str(), closest);
}
