// A screen's sheet stays in the caches while any live screen holds it, and one the caches held
// before a screen took it (the menu keeps its own) is left there.

#include <memory>
#include <vector>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "game/screens/ScreenSheet.h"
#include "game/support/ScreenFixture.h"

namespace {

class ScreenSheetTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        show(eng::Scene::create());  // the screens of earlier tests go, with what they held
        frames(1);
    }
};

bool loaded(const std::string& name) {
    return eng::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(name + ".plist");
}

}  // namespace

TEST_F(ScreenSheetTest, ASheetLeavesTheCachesOnlyWithItsLastHolderAndOnlyIfAHolderBroughtIt) {
    struct Case {
        const char* what;
        const char* sheet;
        bool loadedBefore;  // by someone else, before the first holder
        int holders;
    } cases[] = {
        {"one holder", "help", false, 1},
        {"two holders (a screen made again before the old one goes)", "set", false, 2},
        {"kept by the menu", "start", true, 1},
        {"kept by the menu, two holders", "start", true, 2},
    };
    for (const Case& c : cases) {
        auto& frames = eng::SpriteFrameCache::getInstance();
        if (c.loadedBefore) {
            ASSERT_TRUE(frames.addSpriteFramesWithFile(std::string(c.sheet) + ".plist")) << c.what;
        }
        std::vector<std::unique_ptr<ScreenSheet>> holders;
        for (int i = 0; i < c.holders; ++i) holders.push_back(std::make_unique<ScreenSheet>(c.sheet));
        ASSERT_TRUE(loaded(c.sheet)) << c.what;
        while (holders.size() > 1) {
            holders.pop_back();
            EXPECT_TRUE(loaded(c.sheet)) << c.what << ": a holder is still alive";
        }
        holders.clear();
        EXPECT_EQ(loaded(c.sheet), c.loadedBefore) << c.what;
        EXPECT_EQ(eng::TextureCache::getInstance().getTextureForKey(std::string(c.sheet) + ".png") != nullptr,
                  c.loadedBefore)
            << c.what;
        frames.removeSpriteFramesFromFile(std::string(c.sheet) + ".plist");
        eng::TextureCache::getInstance().removeTextureForKey(std::string(c.sheet) + ".png");
    }
}
