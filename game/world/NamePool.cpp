#include "game/world/NamePool.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "game/common/Global.h"

std::string NamePool::generatedName() {
    std::string name = Global::readXml(10);
    for (int i = 0; i < 8; ++i) name += static_cast<char>('0' + Global::randInt(0, 10));
    return name;
}

bool NamePool::drawUnused(const std::vector<std::string>& pool, std::vector<std::string>& used,
                          std::string& out) {
    // A set of the names in use: a full pool is asked about every name of it.
    std::unordered_set<std::string_view> taken(used.begin(), used.end());
    auto inUse = [&taken](const std::string& n) { return taken.count(n) > 0; };
    if (std::all_of(pool.begin(), pool.end(), inUse)) return false;  // also an empty pool
    for (;;) {
        const std::string& candidate = pool[Global::randInt(0, static_cast<int>(pool.size()))];
        if (inUse(candidate)) continue;
        used.push_back(candidate);
        out = candidate;
        return true;
    }
}
