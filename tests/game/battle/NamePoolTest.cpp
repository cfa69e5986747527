// Name draws for AI snakes and invented best records end even when no listed name is free.

#include <gtest/gtest.h>

#include <cctype>

#include "game/common/Global.h"
#include "game/world/NamePool.h"

namespace {

TEST(NamePool, DrawsOnlyFreeNamesAndGivesUpWhenNoneIsLeft) {
    std::vector<std::string> pool = {"Anna", "Bert", "Cleo"};
    std::vector<std::string> used = {"Anna", "Cleo"};
    std::string name;
    ASSERT_TRUE(NamePool::drawUnused(pool, used, name));
    EXPECT_EQ(name, "Bert");
    EXPECT_EQ(used.back(), "Bert");
    EXPECT_FALSE(NamePool::drawUnused(pool, used, name));  // every name in use
    std::vector<std::string> none;
    EXPECT_FALSE(NamePool::drawUnused(none, used, name));  // an empty pool
    EXPECT_EQ(used.size(), 3u);
}

TEST(NamePool, GeneratedNameIsCaptionTenAndEightDigits) {
    std::string prefix = Global::readXml(10);
    std::string name = NamePool::generatedName();
    ASSERT_EQ(name.size(), prefix.size() + 8);
    EXPECT_EQ(name.substr(0, prefix.size()), prefix);
    for (size_t i = prefix.size(); i < name.size(); ++i)
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(name[i])));
}

}  // namespace
