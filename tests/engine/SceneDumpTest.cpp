/*
 * Turns small scenes into JSON with SceneDump::toJson and checks the result, mostly by parsing it
 * again. The dump takes a frame number, a scene that may be null and a callback that supplies the
 * game's state as JSON text. Where the exact spelling of a number matters, the raw text is
 * searched instead.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "engine/base/Log.h"
#include "engine/platform/SceneDump.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace eng;

// A game class (outside any namespace, like the game's): the dump names it by its own name.
class Badge : public eng::Node {
public:
    static eng::RefPtr<Badge> create() {
        eng::RefPtr<Badge> b(new Badge());
        b->init();
        return b;
    }
};

namespace {

// Builds a new tree with the same values on each call, which lets the test below compare the dumps
// of two separate scenes.
RefPtr<Scene> sampleScene() {
    auto scene = Scene::create();
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32));
    auto frame = SpriteFrame::createWithTexture(Texture2D::createWithSurface(std::move(s)), "head01.png");
    auto sprite = Sprite::createWithSpriteFrame(frame.get());
    // The float sum is slightly above 0.3 and would show extra digits once widened to double.
    sprite->setPosition(0.1f + 0.2f, 540);
    sprite->setScale(0.7f, 0.7f);
    sprite->setRotation(-45);
    sprite->setOpacity(128);
    scene->addChild(sprite, 3, 7);
    auto badge = Badge::create();
    // Hidden, yet the badge and the label under it are still expected in the dump.
    badge->setVisible(false);
    badge->addChild(Label::createWithTTF("蛇 10", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 20));
    scene->addChild(badge);
    return scene;
}

}  // namespace

TEST(SceneDumpJson, TreeMembersAndGameState) {
    auto scene = sampleScene();
    std::string text = SceneDump::toJson(60, scene.get(), [] { return std::string(R"({"score":12})"); });
    rapidjson::Document doc;
    ASSERT_FALSE(doc.Parse(text.c_str()).HasParseError()) << text;
    EXPECT_EQ(doc["frame"].GetInt(), 60);
    EXPECT_EQ(doc["game"]["score"].GetInt(), 12);
    const auto& root = doc["scene"];
    EXPECT_STREQ(root["class"].GetString(), "Scene");
    ASSERT_EQ(root["children"].Size(), 2u);
    // Children are expected in the order they were added.
    const auto& sprite = root["children"][0];
    EXPECT_STREQ(sprite["class"].GetString(), "Sprite");
    EXPECT_EQ(sprite["tag"].GetInt(), 7);
    EXPECT_EQ(sprite["z"].GetInt(), 3);
    EXPECT_DOUBLE_EQ(sprite["pos"][0].GetDouble(), 0.3);  // float noise rounded away
    EXPECT_DOUBLE_EQ(sprite["scale"][1].GetDouble(), 0.7);
    EXPECT_DOUBLE_EQ(sprite["rot"].GetDouble(), -45);
    EXPECT_EQ(sprite["opacity"].GetInt(), 128);
    EXPECT_STREQ(sprite["frame"].GetString(), "head01.png");
    EXPECT_FALSE(sprite.HasMember("text"));
    const auto& badge = root["children"][1];
    EXPECT_STREQ(badge["class"].GetString(), "Badge");
    EXPECT_FALSE(badge["visible"].GetBool());
    EXPECT_STREQ(badge["children"][0]["text"].GetString(), "蛇 10");
    EXPECT_FALSE(badge.HasMember("frame"));

    // A second scene has its own nodes at other addresses, so equal text shows that the dump
    // depends on the values alone.
    EXPECT_EQ(SceneDump::toJson(60, sampleScene().get(), [] { return std::string(R"({"score":12})"); }),
              text);
}

TEST(SceneDumpJson, NoSceneAndBadGameStateGiveNull) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    std::string text = SceneDump::toJson(0, nullptr, [] { return std::string("{broken"); });
    setLogSink({});
    rapidjson::Document doc;
    ASSERT_FALSE(doc.Parse(text.c_str()).HasParseError());
    EXPECT_TRUE(doc["scene"].IsNull());
    EXPECT_TRUE(doc["game"].IsNull());
    // One line for the whole call: the broken game state is reported, the null scene is not.
    EXPECT_EQ(lines.size(), 1u);
    // An empty callback also gives null for the game.
    doc.Parse(SceneDump::toJson(0, nullptr, {}).c_str());
    EXPECT_TRUE(doc["game"].IsNull());
}

TEST(SceneDumpJson, GameNumbersKeepAtMostThreeDecimals) {
    const std::string game =
        R"({"headPos":[7409.12451171875,-0.0001],"nested":{"list":[{"t":0.30000001192092896}]},"n":3,"s":"1.23456"})";
    // Searched as text because parsing would hide the spelling: -0.0001 has to become 0.0 without
    // a minus sign, and 3 must not turn into 3.0. The value 7409.12451171875 rounds to 7409.125,
    // and the number inside the nested list is rounded as well.
    std::string text = SceneDump::toJson(1, nullptr, [&] { return game; });
    EXPECT_NE(text.find(R"("headPos":[7409.125,0.0])"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("t":0.3})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("n":3,"s":"1.23456")"), std::string::npos) << text;  // ints and strings as written
}
