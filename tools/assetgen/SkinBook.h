// The snake skins read from the palette recipe (assets/skins.txt), and which pictures each needs.
#pragma once

#include <string>
#include <vector>

#include "game/world/Skins.h"
#include "tools/assetgen/Paint.h"

namespace assetgen {

struct Skin {
    int id = 0;
    std::string pattern;
    Rgb base, accent, third;
    std::string extra;  // head decoration: plain, ears, horns, antenna, bow, crown, devil, shades, fangs
    std::string eyes;   // round, cute, angry, sleepy
};

class SkinBook {
public:
    static constexpr int kSkinCount = Skins::kCount;

    bool load(const std::string& path, std::string* error);
    const std::vector<Skin>& skins() const { return skins_; }
    const Skin& skin(int id) const { return skins_.at(id - 1); }

    // Body picture variants the game asks for: 1 for the first body segment (and the whole body of
    // the one-picture skins), 2 and 3 for later segments and dead-body food.
    static std::vector<int> variantsOf(int skinId);
    // The variant the game shows at chain place index (2 = first body segment) of a snake of count.
    static int variantAt(int skinId, int index, int count);
    // The frame names of a skin: "head03.png", "body03_1.png", "body12_3.png".
    static std::string headName(int skinId);
    static std::string bodyName(int skinId, int variant);
    static std::string numbered(const std::string& prefix, int n);

private:
    std::vector<Skin> skins_;
};

}  // namespace assetgen
