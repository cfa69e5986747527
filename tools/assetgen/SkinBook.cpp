/*
 * Reads the skin table into memory and answers which body picture belongs at which place of a
 * snake. Loading insists on consecutive ids, which lets a skin be looked up by position. The
 * picture rules are static and keyed by skin id alone, so they work without a loaded table.
 */
#include "tools/assetgen/SkinBook.h"

#include "tools/assetgen/FileUtil.h"

namespace assetgen {

bool SkinBook::load(const std::string& path, std::string* error) {
    skins_.clear();
    for (const auto& row : readTable(path, error)) {
        if (row.size() != 7) {
            *error = path + ": a skin line needs 7 columns";
            return false;
        }
        Skin s;
        s.id = std::stoi(row[0]);
        s.pattern = row[1];
        s.base = paint::parse(row[2]);
        s.accent = paint::parse(row[3]);
        s.third = paint::parse(row[4]);
        s.extra = row[5];
        s.eyes = row[6];
        // The id must equal the row's place counted from 1, because skin() reads element id - 1.
        if (s.id != static_cast<int>(skins_.size()) + 1) {
            *error = path + ": skins must be numbered 1, 2, 3... in order";
            return false;
        }
        skins_.push_back(s);
    }
    if (static_cast<int>(skins_.size()) != kSkinCount) {
        *error = path + ": expected " + std::to_string(kSkinCount) + " skins";
        return false;
    }
    return true;
}

std::vector<int> SkinBook::variantsOf(int skinId) {
    if ((skinId >= 1 && skinId <= 7) || skinId == 11 || skinId == 25) return {1};
    if (skinId == 12 || skinId == 13 || skinId == 19 || skinId == 21) return {1, 2, 3};
    return {1, 2};
}

int SkinBook::variantAt(int skinId, int index, int count) {
    // Place 2 is the first body segment. Skin 12 then runs 1, 2, 3, 2 over places 2 to 5, while
    // skin 19 keeps 2 until the last place, which gets 3.
    if (index <= 2) return 1;
    if (skinId == 12 || skinId == 13 || skinId == 21) return index % 2 == 0 ? 3 : 2;
    if (skinId == 19) return index == count ? 3 : 2;
    if (skinId == 20) return index % 2 == 1 ? 2 : 1;
    return variantsOf(skinId).size() > 1 ? 2 : 1;
}

std::string SkinBook::numbered(const std::string& prefix, int n) {
    return prefix + (n < 10 ? "0" : "") + std::to_string(n);
}

std::string SkinBook::headName(int skinId) {
    return numbered("head", skinId) + ".png";
}

std::string SkinBook::bodyName(int skinId, int variant) {
    return numbered("body", skinId) + "_" + std::to_string(variant) + ".png";
}

}  // namespace assetgen
