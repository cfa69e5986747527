#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "ImageFixture.h"
#include "TempDir.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/AtlasLabel.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {

constexpr uint32_t kBlack = 0xff000000, kRed = 0xff0000ff, kGreen = 0xff00ff00, kBlue = 0xffff0000;

// Draws node trees on a 200 x 100 software canvas whose design space is the same size.
class SceneDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32));
        sdl.reset(SDL_CreateSoftwareRenderer(surface.get()));
        renderer = std::make_unique<Renderer>(sdl.get(), 200, 100, Size(200, 100));
    }
    void TearDown() override { renderer.reset(); }

    void drawAlone(Node* node) {
        renderer->clear(Color4B::BLACK);
        node->visit(*renderer, Transform::IDENTITY);
        SDL_RenderFlush(sdl.get());
    }
    // (x, y) in design space, y up.
    uint32_t at(int x, int y) {
        return static_cast<uint32_t*>(surface->pixels)[(99 - y) * (surface->pitch / 4) + x];
    }

    // A w x h picture whose pixel colour is fn(x, y) (top-left origin, 0xAABBGGRR).
    template <class Fn>
    static RefPtr<Texture2D> picture(int w, int h, Fn fn) {
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = fn(x, y);
        return Texture2D::createWithSurface(std::move(s));
    }

    SurfacePtr surface;
    RendererPtr sdl;
    std::unique_ptr<Renderer> renderer;
};

}  // namespace

TEST_F(SceneDrawTest, SpriteSitsOnItsAnchorAndTakesFrameSizes) {
    auto tex = picture(20, 10, [](int x, int) { return x < 10 ? kRed : kGreen; });
    auto sprite = Sprite::createWithTexture(tex.get());
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getContentSize(), Size(20, 10));
    sprite->setPosition(100, 50);
    drawAlone(sprite.get());
    EXPECT_EQ(at(92, 50), kRed);
    EXPECT_EQ(at(108, 50), kGreen);
    EXPECT_EQ(at(115, 50), kBlack);

    sprite->setFlippedX(true);
    sprite->setScale(2);
    drawAlone(sprite.get());
    EXPECT_EQ(at(85, 50), kGreen);
    EXPECT_EQ(at(115, 50), kRed);

    // Rotation 90 clockwise turns the left (red) half to the top.
    sprite->setFlippedX(false);
    sprite->setScale(1);
    sprite->setRotation(90);
    drawAlone(sprite.get());
    EXPECT_EQ(at(100, 57), kRed);
    EXPECT_EQ(at(100, 43), kGreen);

    sprite->setRotation(0);
    sprite->setSpriteFrame(SpriteFrame::create(tex, Rect(10, 0, 10, 10), "right").get());
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
    EXPECT_EQ(sprite->getSpriteFrameName(), "right");
    sprite->setColor(Color3B(0, 0, 0));
    drawAlone(sprite.get());
    EXPECT_EQ(at(100, 50), kBlack);
}

TEST_F(SceneDrawTest, MissingFrameGivesNullSprite) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    EXPECT_FALSE(Sprite::createWithSpriteFrameName("nothing.png"));
    EXPECT_FALSE(NineSliceSprite::createWithSpriteFrameName("nothing.png"));
    EXPECT_FALSE(Sprite::create("nothing.png"));
    setLogSink({});
    EXPECT_EQ(lines.size(), 3u);
}

TEST_F(SceneDrawTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
    // 9 x 9: red corners, green edges, blue centre (3-pixel bands).
    auto tex = picture(9, 9, [](int x, int y) {
        bool edgeX = x < 3 || x >= 6, edgeY = y < 3 || y >= 6;
        return edgeX && edgeY ? kRed : (edgeX || edgeY ? kGreen : kBlue);
    });
    auto panel = NineSliceSprite::createWithSpriteFrame(SpriteFrame::createWithTexture(tex, "panel").get());
    ASSERT_TRUE(panel);
    panel->setAnchorPoint(Vec2::ZERO);
    panel->setContentSize(Size(100, 40));
    drawAlone(panel.get());
    EXPECT_EQ(at(1, 1), kRed);
    EXPECT_EQ(at(98, 38), kRed);
    EXPECT_EQ(at(50, 1), kGreen);
    EXPECT_EQ(at(1, 20), kGreen);
    EXPECT_EQ(at(50, 20), kBlue);
    EXPECT_EQ(at(4, 20), kBlue);  // the corner band stays 3 pixels wide
}

TEST_F(SceneDrawTest, AtlasLabelPicksGlyphCellsFromTheStartCharacter) {
    // Ten 4 x 6 cells in a row; cell i has red = 20 + i * 20.
    TempDir dir;
    ASSERT_TRUE(writeTestPng(dir.file("digits.png"), 40, 6, [](int x, int) {
        return 0xff000000u | static_cast<uint32_t>(20 + (x / 4) * 20);
    }));
    auto label = AtlasLabel::create("207", dir.file("digits.png"), 4, 6, '0');
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getContentSize(), Size(12, 6));
    label->setAnchorPoint(Vec2::ZERO);
    label->setScale(4);  // cells of 16 x 24 design pixels
    drawAlone(label.get());
    EXPECT_EQ(at(8, 10) & 0xff, 20u + 2 * 20);
    EXPECT_EQ(at(24, 10) & 0xff, 20u);
    EXPECT_EQ(at(40, 10) & 0xff, 20u + 7 * 20);
    label->setString("1");
    EXPECT_EQ(label->getContentSize(), Size(4, 6));

    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    EXPECT_FALSE(AtlasLabel::create("1", dir.file("none.png"), 4, 6, '0'));
    EXPECT_FALSE(AtlasLabel::create("1", dir.file("digits.png"), 0, 6, '0'));
    setLogSink({});
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(SceneDrawTest, ClippingShowsContentOnlyInsideTheStencil) {
    // Stencil: opaque square in the middle of a transparent 20 x 20 picture; half-alpha ring.
    auto mask = picture(20, 20, [](int x, int y) {
        bool inner = x >= 5 && x < 15 && y >= 5 && y < 15;
        bool ring = x >= 2 && x < 18 && y >= 2 && y < 18;
        return inner ? 0xffffffffu : (ring ? 0x40ffffffu : 0u);
    });
    auto content = Sprite::createWithTexture(picture(40, 40, [](int, int) { return 0xffffffffu; }).get());
    content->setColor(Color3B(255, 0, 0));
    auto stencil = Sprite::createWithTexture(mask.get());
    auto clip = ClippingNode::create(stencil);
    ASSERT_TRUE(clip);
    clip->addChild(content);
    clip->setPosition(100, 50);
    clip->setAlphaThreshold(0.5f);
    drawAlone(clip.get());
    EXPECT_EQ(at(100, 50), kRed);
    EXPECT_EQ(at(100 + 7, 50), kBlack);   // in the ring: alpha 0x40 is below the threshold
    EXPECT_EQ(at(100 + 15, 50), kBlack);  // outside the stencil, inside the content

    clip->setAlphaThreshold(0.1f);
    drawAlone(clip.get());
    EXPECT_EQ(at(100 + 7, 50), kRed);

    // Changing the content is noticed without being told.
    content->setColor(Color3B(0, 0, 255));
    drawAlone(clip.get());
    EXPECT_EQ(at(100, 50), kBlue);

    clip->setInverted(true);
    drawAlone(clip.get());
    EXPECT_EQ(at(100, 50), kBlack);
    EXPECT_EQ(at(100 + 15, 50), kBlue);
}

TEST_F(SceneDrawTest, ClippingStencilFromAFrameOfASheetOnTheScreen) {
    // A sheet already drawn on the screen: the composite copies only the stencil's frame, and it
    // must be that frame's pixels (frames from the left: transparent, an opaque square in a
    // transparent frame, all opaque).
    auto sheet = picture(60, 20, [](int x, int y) {
        if (x < 20) return 0u;
        if (x < 40) return (x >= 25 && x < 35 && y >= 5 && y < 15) ? 0xffffffffu : 0u;
        return 0xffffffffu;
    });
    auto onScreen = Sprite::createWithTexture(sheet.get());
    drawAlone(onScreen.get());
    for (float frameX : {20.0f, 0.0f}) {
        auto stencil = Sprite::createWithSpriteFrame(SpriteFrame::create(sheet, Rect(frameX, 0, 20, 20), "f").get());
        auto content = Sprite::createWithTexture(picture(40, 40, [](int, int) { return 0xffffffffu; }).get());
        content->setColor(Color3B(255, 0, 0));
        auto clip = ClippingNode::create(stencil);
        ASSERT_TRUE(clip);
        clip->addChild(content);
        clip->setPosition(100, 50);
        drawAlone(clip.get());
        EXPECT_EQ(at(100, 50), frameX == 20 ? kRed : kBlack) << frameX;
        EXPECT_EQ(at(100 + 7, 50), kBlack) << frameX;
    }
}

TEST_F(SceneDrawTest, LayerColorAndLabelDraw) {
    auto layer = LayerColor::create(Color4B(0, 255, 0, 255), 50, 20);
    ASSERT_TRUE(layer);
    drawAlone(layer.get());
    EXPECT_EQ(at(10, 10), kGreen);
    EXPECT_EQ(at(60, 10), kBlack);

    auto label = Label::createWithTTF("WWWW", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 40);
    label->setPosition(100, 50);
    label->setTextColor(Color4B(255, 0, 0, 255));
    drawAlone(label.get());
    int red = 0;
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 100; ++y) red += (at(x, y) & 0xff) > 128 && ((at(x, y) >> 8) & 0xff) < 64;
    EXPECT_GT(red, 100);
}

TEST_F(SceneDrawTest, TextPastAnyTextureSizeDrawsInPiecesOnScreenOnly) {
    // Each case is gigabytes as one picture: SDL refused it and the label showed nothing.
    std::string tall;  // 300,000 characters, four a line
    for (int i = 0; i < 300000; ++i) tall += "蛇";
    const std::string wide(1 << 20, 'W');  // a megabyte on one line
    struct Case {
        const std::string* text;
        float maxLineWidth;
    };
    for (const Case& c : {Case{&tall, 180}, Case{&wide, 0}}) {
        auto label = Label::createWithTTF(*c.text, "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 40);
        ASSERT_TRUE(label);
        label->setMaxLineWidth(c.maxLineWidth);
        label->setTextColor(Color4B(255, 0, 0, 255));
        label->setAnchorPoint(Vec2::ZERO);
        const float height = label->getContentSize().height;
        // Scrolled like the notice's table: its top, its middle and its end in the window.
        for (float shown : {height - 100, height / 2, 0.0f}) {
            label->setPosition(0, -shown);
            drawAlone(label.get());
            int red = 0;
            for (int x = 0; x < 200; ++x)
                for (int y = 0; y < 100; ++y) red += (at(x, y) & 0xff) > 128;
            EXPECT_GT(red, 50) << c.text->size() << " at " << shown;
            EXPECT_LE(label->getRasterisedPieceCount(), 2u);
        }
    }
}

namespace {

// Counts its draws; a 10 x 10 box about its middle.
class CountingNode : public Node {
public:
    static RefPtr<CountingNode> create() {
        RefPtr<CountingNode> node(new CountingNode());
        node->setContentSize(Size(10, 10));
        node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        return node;
    }
    void draw(Renderer&, const Transform&) override { ++draws; }
    int draws = 0;
};

}  // namespace

// Drawing only what can show: a culled node skips its whole subtree while nothing of it shows; a
// nine-slice under an opaque cover draws only the pieces that stick out beyond it.
TEST_F(SceneDrawTest, ACulledNodeSkipsItsSubtreeOnlyWhileNothingOfItShows) {
    struct Case {
        const char* what;
        Vec2 parent, nearChild, farChild;
        int expectedDraws;  // of the two children together
    };
    const Case cases[] = {
        {"both children on screen", {0, 0}, {50, 50}, {150, 50}, 2},
        {"all of it far off to the left", {-1000, 0}, {50, 50}, {150, 50}, 0},
        {"only the far child reaches the screen: the whole subtree is drawn", {-150, 0}, {50, 50}, {150, 50}, 2},
        {"just past the top edge", {0, 0}, {50, 110}, {150, 120}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto parent = Node::create();
        parent->setCullOffScreen(true);
        parent->setPosition(c.parent);
        auto nearChild = CountingNode::create(), farChild = CountingNode::create();
        nearChild->setPosition(c.nearChild);
        farChild->setPosition(c.farChild);
        parent->addChild(nearChild);
        parent->addChild(farChild);
        drawAlone(parent.get());
        EXPECT_EQ(nearChild->draws + farChild->draws, c.expectedDraws);
    }
}

// The culled node keeps its box between frames and measures it again only after a change: every
// change of a child between two frames decides the second frame as a fresh measure would.
TEST_F(SceneDrawTest, ACulledNodeKeepsItsBoxThroughEveryKindOfChildChange) {
    struct Case {
        const char* what;
        Vec2 first, second;  // the two children's places before the change (the second starts hidden)
        std::function<void(Node& parent, Node& first, Node& second)> change;
        int expectedDraws;  // in the frame after the change (a subtree that shows draws whole)
    };
    const Vec2 on(50, 50), off(-500, 50);
    const Case cases[] = {
        {"moved off screen", on, off, [](Node&, Node& a, Node&) { a.setPosition(-500, 50); }, 0},
        {"moved onto the screen", off, off, [](Node&, Node& a, Node&) { a.setPosition(50, 50); }, 1},
        {"hidden child shown on screen", off, on, [](Node&, Node&, Node& b) { b.setVisible(true); }, 2},
        {"the only child on screen hidden", on, off, [](Node&, Node& a, Node&) { a.setVisible(false); }, 0},
        {"child added on screen", off, off,
         [](Node& p, Node&, Node&) {
             auto c = CountingNode::create();
             c->setPosition(50, 50);
             p.addChild(c);
         },
         1},  // the new child's own draw is not counted
        {"the only child on screen removed", on, off, [](Node& p, Node& a, Node&) { p.removeChild(&a); }, 0},
        {"scaled up until it reaches the screen", Vec2(-30, 50), off,
         [](Node&, Node& a, Node&) { a.setScale(8.0f); }, 1},
        {"a long child turned into the screen", Vec2(100, 140), off,
         [](Node&, Node& a, Node&) {
             a.setContentSize(Size(100, 2));
             a.setRotation(90.0f);
         },
         1},
        {"resized until it reaches the screen", Vec2(-30, 50), off,
         [](Node&, Node& a, Node&) { a.setContentSize(Size(80, 10)); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto parent = Node::create();
        parent->setCullOffScreen(true);
        auto first = CountingNode::create(), second = CountingNode::create();
        first->setPosition(c.first);
        second->setPosition(c.second);
        second->setVisible(false);
        parent->addChild(first);
        parent->addChild(second);
        drawAlone(parent.get());  // the box is measured and kept
        drawAlone(parent.get());
        c.change(*parent, *first, *second);
        first->draws = second->draws = 0;
        drawAlone(parent.get());
        EXPECT_EQ(first->draws + second->draws, c.expectedDraws);
    }
}

TEST_F(SceneDrawTest, ANineSliceUnderAnOpaqueCoverDrawsOnlyWhatSticksOut) {
    SurfacePtr pixels(SDL_CreateRGBSurfaceWithFormat(0, 9, 9, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(pixels.get(), nullptr, 0xff0000ff);
    auto frame = SpriteFrame::createWithTexture(Texture2D::createWithSurface(std::move(pixels)), "box");
    struct Case {
        const char* what;
        Vec2 coverAt;
        bool coverShown;
        int expectedDraws;
    };
    // The box fills the canvas in 3 x 3 pieces (corners 3 x 3 points); the cover is 400 x 300.
    const Case cases[] = {
        {"covered everywhere", {-100, -100}, true, 0},
        {"cover hidden", {-100, -100}, false, 9},
        {"the left column sticks out", {1, -100}, true, 3},
        {"cover off to the side", {500, 0}, true, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto root = Node::create();
        auto box = NineSliceSprite::createWithSpriteFrame(frame.get());
        ASSERT_TRUE(box);
        box->setCapInsets(Rect(3, 3, 3, 3));
        box->setAnchorPoint(Vec2::ZERO);
        box->setContentSize(Size(200, 100));
        auto cover = Node::create();
        cover->setContentSize(Size(400, 300));
        cover->setPosition(c.coverAt);
        cover->setVisible(c.coverShown);
        root->addChild(box);
        root->addChild(cover);
        box->setCoveredBy(cover.get());
        drawAlone(root.get());
        EXPECT_EQ(renderer->getDrawCallCount(), c.expectedDraws);
    }
}
