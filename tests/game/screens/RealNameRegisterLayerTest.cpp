// Real-name registration: the send rules and their tips, the typed limit, the card data in the
// account row and the next upload, and the card number kept out of the log and the dumps.

#include "engine/base/Log.h"
#include "engine/platform/SceneDump.h"
#include "game/screens/RealNameRegisterLayer.h"
#include "game/screens/SettingLayer.h"
#include "game/screens/TipLayer.h"
#include "game/support/MenuScreenFixture.h"
#include "wire/AccountRecord.h"

namespace {

// Fills in the registration dialog as a player would and checks where the name and number end up.
// The dialog is reached through the settings, typed into through its two boxes and sent; the
// outcome is read from the tip on screen, the database row and the captured uploads. This number
// must turn up in the row and the upload, and must not in log lines or screen dumps.
constexpr const char* kCardId = "110101199003071234";

class RealNameRegisterLayerTest : public MenuScreenFixture {
protected:
    // The dialog is looked up by its tag under the menu, so the answer is null when it did not
    // open.
    RealNameRegisterLayer* openRegistration() {
        SettingLayer* settings = open<SettingLayer>(6, 14);
        settings->realRegisterCallback(nullptr);
        frames(20);
        return dynamic_cast<RealNameRegisterLayer*>(menu->getChildByTag(SettingLayer::kRealNameTag));
    }
    static void type(eng::EditBox* box, const std::string& text) {
        box->openKeyboard();
        box->insertText(text);
        box->closeKeyboard();
    }
    // The type of the tip dialog on screen, 0 for none.
    TipKind tipShown() const {
        auto* tip = dynamic_cast<TipLayer*>(menu->getChildByTag(1000));
        return tip ? tip->getType() : TipKind::NONE;
    }
    // Opens and closes the database around the read. A column other than cardId gives the name,
    // and the answer holds just one value.
    std::vector<std::string> row(const char* column) {
        MySqlite* db = MySqlite::getInstance();
        std::string cardName, cardId;
        db->openSqlite();
        db->getRealName(cardName, cardId);
        db->closeSqlite();
        return {std::string(column) == "cardId" ? cardId : cardName};
    }
};

TEST_F(RealNameRegisterLayerTest, BlankNamesAndNumbersGetTheirTipAndNothingIsWritten) {
    struct Case {
        const char* name;
        const char* card;
        TipKind tip;
    } cases[] = {
        {"", "", TipKind::NAME_EMPTY},              // the name is judged first
        {" Li Lei", kCardId, TipKind::NAME_EMPTY},  // a leading space counts as empty
        {"Li Lei", "", TipKind::ID_NUMBER_EMPTY},
        {"Li Lei", " 1101", TipKind::ID_NUMBER_EMPTY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("name '") + c.name + "' card '" + c.card + "'");
        RealNameRegisterLayer* layer = openRegistration();
        ASSERT_NE(layer, nullptr);
        type(layer->getNameBox(), c.name);
        type(layer->getCardBox(), c.card);
        // Compared as a difference, since uploads may already have gone out before the send.
        const size_t uploadsBefore = uploads.size();
        layer->sendCallback(nullptr);
        EXPECT_EQ(tipShown(), c.tip);
        EXPECT_EQ(uploads.size(), uploadsBefore);
        EXPECT_TRUE(row("cardId").front().empty());
        // A new menu leaves the open dialog and its tip behind. The member must be replaced as
        // well, because openRegistration and tipShown search under it.
        menu = show(StartScene::create());
    }
}

TEST_F(RealNameRegisterLayerTest, ASentRegistrationIsStoredUploadedAndOnlyEverShownMasked) {
    std::vector<std::string> lines;
    // The sink writes into a local vector, so the previous one goes back before the test ends. No
    // ASSERT may stand in between: it would return early and leave the sink with a dead reference.
    eng::LogSink previous = eng::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    RealNameRegisterLayer* layer = openRegistration();
    type(layer->getNameBox(), "Li Lei");  // a space inside is fine
    type(layer->getCardBox(), kCardId);
    const std::string typedDump = eng::SceneDump::toJson(0, running(), nullptr);
    layer->sendCallback(nullptr);
    // Sending changes what the card box shows, from stars alone to stars and the last four digits,
    // so both states are dumped.
    const std::string sentDump = eng::SceneDump::toJson(0, running(), nullptr);
    eng::setLogSink(previous);

    EXPECT_EQ(tipShown(), TipKind::NONE);
    EXPECT_EQ(row("cardId").front(), kCardId);
    EXPECT_EQ(row("cardName").front(), "Li Lei");
    ASSERT_FALSE(uploads.empty());
    const std::string upload = uploads.back().toJson(wire::AccountRecord::Form::UPLOAD);
    EXPECT_NE(upload.find(std::string("\"cardId\":\"") + kCardId + "\""), std::string::npos) << upload;
    EXPECT_NE(upload.find("\"cardName\":\"Li Lei\""), std::string::npos) << upload;
    EXPECT_EQ(UserInfo::getInstance()->isCheck, 0);  // only the service's verdict changes it

    for (const std::string& line : lines) EXPECT_EQ(line.find(kCardId), std::string::npos) << line;
    EXPECT_EQ(typedDump.find(kCardId), std::string::npos);
    EXPECT_NE(typedDump.find("******************"), std::string::npos);
    EXPECT_EQ(sentDump.find(kCardId), std::string::npos);
    EXPECT_EQ(layer->getCardBox()->getText(), "******1234");

    frames(20);  // moved out; the toast says thanks
    EXPECT_EQ(menu->getChildByTag(SettingLayer::kRealNameTag), nullptr);
    // Opened again, the dialog shows what was sent, masked, and the boxes are empty.
    layer = openRegistration();
    EXPECT_EQ(layer->getCardBox()->getPlaceHolder(), "******1234");
    // The name keeps its first character where the number keeps its last four: six characters
    // become L and five stars.
    EXPECT_EQ(layer->getNameBox()->getPlaceHolder(), "L*****");
    EXPECT_TRUE(layer->getCardBox()->getText().empty());
}

TEST_F(RealNameRegisterLayerTest, ABoxTakesTwentyCharacters) {
    RealNameRegisterLayer* layer = openRegistration();
    type(layer->getNameBox(), "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(layer->getNameBox()->getText(), "abcdefghijklmnopqrst");
    // The limit counts characters, not bytes: 22 are typed and 20 stay, which is 60 bytes in
    // UTF-8.
    type(layer->getCardBox(), "张三李四王五赵六孙七周八吴九郑十冯一陈二褚三");
    EXPECT_EQ(layer->getCardBox()->getText(), "张三李四王五赵六孙七周八吴九郑十冯一陈二");
}

}  // namespace
