/*
 * Checks how text is measured, broken into lines and shortened, both through labels and through
 * the layout functions directly. Expected sizes are not written as pixel counts: the helpers
 * measure sample strings with the same cached font the labels use, so limits are given as "as wide
 * as this text". The wrapping tests then compare exact lines, or join the lines again to prove
 * that no text was lost. Some cases use a megabyte of text, where a method that rescans the rest
 * of the text for each line would not finish in reasonable time.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/Label.h"

using namespace eng;

namespace {

// A real font from the system's font packages (installed by scripts/setup).
const char* kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr float kSize = 32;

// Measures with the font and size the labels here are created with, so a width from this helper
// can be used directly as a line limit.
int widthOf(const std::string& text) {
    return TextLayout::lineWidth(FontCache::getInstance().getFont(kFont, static_cast<int>(kSize)), text);
}

int fontHeight() {
    return TTF_FontHeight(FontCache::getInstance().getFont(kFont, static_cast<int>(kSize)));
}

}  // namespace

TEST(LabelLayout, OneLineIsAsBigAsItsText) {
    auto label = Label::createWithTTF("Score 120", kFont, kSize);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(label->getContentSize(),
              Size(static_cast<float>(widthOf("Score 120")), static_cast<float>(fontHeight())));
    EXPECT_EQ(label->getLines().size(), 1u);

    label->setString("Score 1200");
    EXPECT_EQ(label->getContentSize().width, static_cast<float>(widthOf("Score 1200")));
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
}

TEST(LabelLayout, WrapsAtSpacesWithinTheWidth) {
    auto label = Label::createWithTTF("eat beans to grow longer", kFont, kSize);
    // One pixel more than "eat beans to gr", so "grow" cannot fit whole. Breaking at spaces must
    // therefore fall back to the space after "to", which then belongs to neither line.
    float limit = static_cast<float>(widthOf("eat beans to gr")) + 1;
    label->setMaxLineWidth(limit);
    std::vector<std::string> expected = {"eat beans to", "grow longer"};
    EXPECT_EQ(label->getLines(), expected);
    EXPECT_LE(label->getContentSize().width, limit);
    float skip = label->getLineHeight();
    // The first line takes the full font height and each further line adds one line height, so two
    // lines at a line height of 60 are the font height plus 60.
    EXPECT_EQ(label->getContentSize().height, fontHeight() + skip);

    label->setLineHeight(60);
    EXPECT_EQ(label->getContentSize().height, fontHeight() + 60.0f);

    // Breaking anywhere fills each line instead of waiting for a space.
    label->setLineBreakWithoutSpace(true);
    ASSERT_GE(label->getLines().size(), 2u);
    EXPECT_EQ(label->getLines()[0], "eat beans to gr");
}

TEST(LabelLayout, ChineseBreaksBetweenAnyCharacters) {
    const std::string text = "贪吃蛇大作战开始了";  // nine characters, no spaces
    // Room for three characters and a spare pixel, so the nine characters must fall into three
    // lines of three.
    float limit = static_cast<float>(widthOf("贪吃蛇")) + 1;
    auto label = Label::createWithTTF(text, kFont, kSize, Size::ZERO);
    label->setMaxLineWidth(limit);
    std::vector<std::string> expected = {"贪吃蛇", "大作战", "开始了"};
    EXPECT_EQ(label->getLines(), expected);
    // Mixed text keeps Latin words whole and breaks beside the Chinese characters.
    label->setString("得分score贪吃蛇");
    for (const auto& line : label->getLines()) {
        EXPECT_LE(widthOf(line), limit) << line;
    }
}

TEST(LabelLayout, PunctuationNeverStartsOrEndsALineOnTheWrongSide) {
    TTF_Font* font = FontCache::getInstance().getFont(kFont, static_cast<int>(kSize));
    ASSERT_NE(font, nullptr);
    const std::string text =
        "恭喜你！获得了「金币」×100，（限时）活动：今天、明天都有。真的吗？是的……"
        "你好，世界！《贪吃蛇》”好玩“。score+10，OK!";
    const std::string closing = "，。！？、；：）」』》”…!,", opening = "（「『《“";
    // Tells whether the line begins, or with atEnd ends, with one of the marks. The marks take one
    // or several bytes in UTF-8, so the loop steps by whole sequences. A line shorter than the
    // mark is passed over first, which keeps the subtraction for the end position from wrapping
    // around.
    auto startsWithOneOf = [](const std::string& line, const std::string& marks, bool atEnd) {
        for (size_t i = 0; i < marks.size(); i += TextLayout::sequenceLength(marks[i])) {
            const std::string mark = marks.substr(i, TextLayout::sequenceLength(marks[i]));
            if (line.size() < mark.size()) continue;
            if (line.compare(atEnd ? line.size() - mark.size() : 0, mark.size(), mark) == 0) return true;
        }
        return false;
    };
    // Every width from four characters (room for a character and a run of three marks) to the
    // whole text, breaking anywhere or by words.
    for (bool breakAnywhere : {true, false}) {
        for (int limit = widthOf("贪吃蛇大"); limit <= widthOf(text); limit += 3) {
            const std::vector<std::string> lines = TextLayout::breakLines(font, text, limit, breakAnywhere);
            std::string joined;
            for (size_t i = 0; i < lines.size(); ++i) {
                EXPECT_LE(widthOf(lines[i]), limit) << "width " << limit << " line " << i << ": " << lines[i];
                // The first line is exempt here and the last line in the next check, since no
                // break was chosen at the start or the end of the text.
                EXPECT_FALSE(i > 0 && startsWithOneOf(lines[i], closing, false))
                    << "width " << limit << " line " << i << ": " << lines[i];
                EXPECT_FALSE(i + 1 < lines.size() && startsWithOneOf(lines[i], opening, true))
                    << "width " << limit << " line " << i << ": " << lines[i];
                joined += lines[i];
            }
            // The text holds no spaces, so a break has nothing to drop and the joined lines must
            // equal it byte for byte.
            EXPECT_EQ(joined, text) << "width " << limit;
        }
    }
}

TEST(LabelLayout, NewlinesDimensionsAndOverlongWords) {
    auto boxed = Label::createWithTTF("a\nb", kFont, kSize, Size(300, 200), TextHAlignment::CENTER,
                                      TextVAlignment::CENTER);
    EXPECT_EQ(boxed->getContentSize(), Size(300, 200));
    EXPECT_EQ(boxed->getLines().size(), 2u);

    // A word longer than the line is cut rather than overflowing.
    auto narrow = Label::createWithTTF("abcdefghijklmnop", kFont, kSize);
    // The limit is exactly the width of "abcd" with no spare pixel, so a line as wide as the limit
    // must still count as fitting.
    narrow->setMaxLineWidth(static_cast<float>(widthOf("abcd")));
    EXPECT_GE(narrow->getLines().size(), 4u);
    for (const auto& line : narrow->getLines()) EXPECT_LE(widthOf(line), widthOf("abcd"));
}

TEST(LabelLayout, MissingFontGivesAnEmptyLabelAndOneLogLine) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    auto a = Label::createWithTTF("text", "fonts/NOPE.TTF", 20);
    auto b = Label::createWithTTF("more", "fonts/NOPE.TTF", 20);
    setLogSink({});
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getContentSize(), Size::ZERO);
    EXPECT_EQ(a->getString(), "text");
    // Two labels ask for the same missing font at the same size, yet the failure is logged once,
    // not once per label.
    EXPECT_EQ(lines.size(), 1u);
}

TEST(LabelLayout, AMegabyteOfTextBreaksWholeIntoFittingLines) {
    // Breaking used to measure the whole rest of the text for every line: a megabyte never ended.
    TTF_Font* font = FontCache::getInstance().getFont(kFont, static_cast<int>(kSize));
    ASSERT_NE(font, nullptr);
    const int limit = widthOf("贪吃蛇大作战") + 1;
    struct Case {
        std::string unit;
        bool breakAnywhere;
    };
    for (const Case& c : {Case{"贪吃蛇大作战开始了，", true}, Case{"eat beans, grow long ", false}}) {
        std::string text;
        while (text.size() < (1u << 20)) text += c.unit;
        // The repeated unit ends in a space. Without it the joined lines, each followed by one
        // space, match the text once the last added space is removed.
        if (text.back() == ' ') text.pop_back();
        const std::vector<std::string> lines = TextLayout::breakLines(font, text, limit, c.breakAnywhere);
        // Guards against a result with too few lines. The limit has room for about six Chinese
        // characters, 18 bytes, so a line averaging 40 bytes would be far too long.
        ASSERT_GT(lines.size(), text.size() / 40) << c.unit;
        std::string joined;
        for (const std::string& line : lines) {
            EXPECT_LE(TextLayout::lineWidth(font, line), limit) << line;
            joined += line;
            if (!c.breakAnywhere) joined += ' ';  // breaks at spaces drop them
        }
        if (!c.breakAnywhere) joined.pop_back();
        EXPECT_EQ(joined, text) << c.unit;
    }
}

TEST(LabelLayout, OneLineTextsCutToACharacterCountWithAnEllipsis) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"", ""},
        {"abcd", "abcd"},   // as long as allowed
        {"abcde", "abc…"},  // one too many
        {"贪吃蛇大", "贪吃蛇大"},
        {"贪吃蛇大作战", "贪吃蛇…"},   // cut between whole characters
        {"ab\xe8\xb4", "ab\xe8\xb4"},  // a broken last character is one
        {std::string(1 << 20, 'x'), "xxx…"},
    };
    // The limit of four counts the ellipsis: "abcde" has five characters, so three are kept and
    // the ellipsis is the fourth.
    for (const Case& c : cases) EXPECT_EQ(TextLayout::cutToCharacters(c.text, 4), c.shown) << c.text.size();
}

TEST(LabelLayout, SetStringWithinEndsInAnEllipsisWhereTheTextIsTooWide) {
    auto label = Label::createWithTTF("", kFont, kSize);
    const float room = static_cast<float>(widthOf("贪吃蛇大作"));
    for (const std::string& text :
         {std::string("贪吃蛇"), std::string("贪吃蛇大作战开始了"), std::string(1 << 20, 'W')}) {
        label->setStringWithin(text, room);
        const std::string& shown = label->getString();
        EXPECT_LE(label->getContentSize().width, room) << shown;
        // Measuring 100 bytes is enough to decide and spares measuring the megabyte. The Chinese
        // texts are shorter than that and are measured whole; the long one is plain ASCII, so the
        // cut splits no character.
        if (widthOf(text.substr(0, 100)) <= room) {
            EXPECT_EQ(shown, text);
        } else {
            // The ellipsis is three bytes in UTF-8. What stands before it must be an unchanged
            // beginning of the text.
            ASSERT_GE(shown.size(), 3u);
            EXPECT_EQ(shown.substr(shown.size() - 3), "…") << shown;
            EXPECT_EQ(text.compare(0, shown.size() - 3, shown, 0, shown.size() - 3), 0) << shown;
        }
    }
}
