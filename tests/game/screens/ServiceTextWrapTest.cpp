// Texts the game service sends (activity and notice descriptions) wrap the way a reader expects:
// Latin words stay whole at the end of a line, Chinese still breaks between any two characters.

#include "engine/scene/Label.h"
#include "game/screens/ActivityCell.h"
#include "game/screens/NoticeLayer.h"
#include "game/support/ScreenFixture.h"

namespace {

class ServiceTextWrapTest : public ScreenFixture {};

std::string joined(const std::vector<std::string>& lines, const std::string& gap) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? gap : "") + lines[i];
    return text;
}

const eng::Label* findLabel(const eng::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<const eng::Label*>(node); label && label->getString() == text)
        return label;
    for (const auto& child : node->getChildren())
        if (const eng::Label* found = findLabel(child.get(), text)) return found;
    return nullptr;
}

const std::string kLatin =
    "Score week: reach a length of 500 and win a skin, a long text that wraps over several lines";
const std::string kChinese =
    "服务器将于周二凌晨维护两小时届时无法登录请各位玩家提前做好准备谢谢大家的理解与支持";

TEST_F(ServiceTextWrapTest, ActivityAndNoticeRowsKeepLatinWordsWholeAndFillChineseLines) {
    for (float width : {ActivityCell::kActivityTextWidth, ActivityCell::kNoticeTextWidth}) {
        eng::RefPtr<eng::Label> latin = ActivityCell::createText(kLatin, width);
        ASSERT_NE(latin, nullptr);
        ASSERT_GE(latin->getLines().size(), 2u) << width;
        // Broken only at spaces: the lines joined by one space give the text back.
        EXPECT_EQ(joined(latin->getLines(), " "), kLatin) << width;

        eng::RefPtr<eng::Label> chinese = ActivityCell::createText(kChinese, width);
        ASSERT_GE(chinese->getLines().size(), 2u) << width;
        EXPECT_EQ(joined(chinese->getLines(), ""), kChinese) << width;
        // A full first line: one character more would not have fitted.
        EXPECT_EQ(ActivityCell::createText(chinese->getLines()[0] + "谢", width)->getLines().size(), 2u)
            << width;
    }
}

TEST_F(ServiceTextWrapTest, TheLoginNoticeKeepsLatinWordsWhole) {
    auto notice = NoticeLayer::create(1, kLatin);
    ASSERT_NE(notice, nullptr);
    const eng::Label* text = findLabel(notice.get(), kLatin);
    ASSERT_NE(text, nullptr);
    ASSERT_GE(text->getLines().size(), 2u);
    EXPECT_EQ(joined(text->getLines(), " "), kLatin);
}

}  // namespace
