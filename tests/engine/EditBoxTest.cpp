/*
 * Drives an EditBox the way a player would and checks its text, its events and the label it shows.
 * Each test runs a scene with one box and steps a single frame first. A tap inside the box
 * attaches it to the shared TextInput, and from then on typed text and key presses reach it, until
 * Enter or a tap elsewhere ends the editing. A recording delegate keeps the callbacks in order.
 * Director and TextInput are shared by all tests, so TearDown resets both.
 */
#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/TextInput.h"

namespace {

using eng::EditBox;
using eng::KeyCode;
using eng::RefPtr;
using eng::Vec2;

class Recorder : public eng::EditBoxDelegate {
public:
    // Callbacks in the order they came. A text change carries the whole new text, so one
    // comparison covers order and content.
    std::vector<std::string> events;
    void editBoxEditingDidBegin(EditBox*) override { events.push_back("begin"); }
    void editBoxEditingDidEnd(EditBox*) override { events.push_back("end"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { events.push_back("text " + text); }
    void editBoxReturn(EditBox*) override { events.push_back("return"); }
};

class EditBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        box = EditBox::create(eng::Size(240, 35), eng::Node::create());
        box->setPosition(400, 300);  // centred there: spans x 280..520, y 282.5..317.5
        box->setDelegate(&recorder);
        box->setMaxLength(5);
        box->setPlaceHolder("name");
        scene->addChild(box);
        // One frame lets the scene take over, so the box is live before the first touch arrives.
        eng::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
    void TearDown() override {
        // One test turns this on. Left on, letter keys would no longer type in the tests that
        // follow.
        eng::TextInput::getInstance().setPlatformTextEvents(false);
        eng::Director::getInstance()->shutdown();
    }
    static eng::EventDispatcher* input() { return eng::Director::getInstance()->getEventDispatcher(); }
    static void tap(const Vec2& at) {
        input()->handleTouchBegan(1, at);
        input()->handleTouchEnded(1, at);
    }
    static void key(KeyCode k) {
        // Press and release come as a pair, so the next press of the same key is not taken for a
        // repeat.
        input()->handleKeyPressed(k);
        input()->handleKeyReleased(k);
    }

    RefPtr<eng::Scene> scene;
    RefPtr<EditBox> box;
    Recorder recorder;
};

TEST_F(EditBoxTest, PlaceholderShowsWhileEmptyAndTextAfterwards) {
    ASSERT_NE(box->getShownLabel(), nullptr);
    EXPECT_EQ(box->getShownLabel()->getString(), "name");
    box->setText("snake");
    EXPECT_EQ(box->getShownLabel()->getString(), "snake");
    box->setText("");
    EXPECT_EQ(box->getShownLabel()->getString(), "name");
    EXPECT_TRUE(recorder.events.empty());  // setting text is not typing
    box->setReturnType(EditBox::KeyboardReturnType::GO);
    // Pins the number behind the enumerator, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(box->getReturnType()), 4);
}

TEST_F(EditBoxTest, TapStartsEditingAndTypedTextStopsAtTheMaximumCharacters) {
    eng::TextInput::getInstance().insertText("ignored");  // nothing is being edited
    tap(Vec2(400, 300));
    ASSERT_TRUE(box->isEditing());
    EXPECT_EQ(eng::TextInput::getInstance().getAttached(), box.get());
    eng::TextInput::getInstance().insertText("ab");
    // The limit counts characters, not bytes. After "ab" there is room for three: both Chinese
    // characters at three bytes each, and the x. The y and z are dropped, and the whole insert
    // makes one event.
    eng::TextInput::getInstance().insertText(
        "\xe8\x9b\x87\xe8\x9b\x87xyz");  // two Chinese characters, then more
    EXPECT_EQ(box->getText(), "ab\xe8\x9b\x87\xe8\x9b\x87x");
    eng::TextInput::getInstance().insertText("q");  // full: no change, no event
    box->deleteBackward();
    // Removes a whole three-byte character; removing one byte would leave broken UTF-8.
    box->deleteBackward();
    EXPECT_EQ(box->getText(), "ab\xe8\x9b\x87");
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"begin", "text ab", "text ab\xe8\x9b\x87\xe8\x9b\x87x",
                                        "text ab\xe8\x9b\x87\xe8\x9b\x87", "text ab\xe8\x9b\x87"}));
}

TEST_F(EditBoxTest, KeysTypeDeleteAndReturn) {
    tap(Vec2(400, 300));
    // Letter keys type lower case, and the backspace takes the 7 away again, which leaves "sn "
    // with its space.
    for (KeyCode k :
         {KeyCode::KEY_S, KeyCode::KEY_N, KeyCode::KEY_SPACE, KeyCode::KEY_7, KeyCode::KEY_BACKSPACE})
        key(k);
    EXPECT_EQ(box->getText(), "sn ");
    key(KeyCode::KEY_ENTER);
    EXPECT_FALSE(box->isEditing());
    key(KeyCode::KEY_A);  // no longer editing
    EXPECT_EQ(box->getText(), "sn ");
    // The tap and the typing have already recorded events, so there are at least two to take. The
    // end of editing is reported before the return.
    std::vector<std::string> tail(recorder.events.end() - 2, recorder.events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"end", "return"}));
}

TEST_F(EditBoxTest, WithPlatformTextEventsLetterKeysDoNotTypeTwice) {
    eng::TextInput::getInstance().setPlatformTextEvents(true);
    tap(Vec2(400, 300));
    // With platform text on, the key press itself must type nothing. The letter comes through
    // insertText, so the result is "a" and not "aa".
    key(KeyCode::KEY_A);
    eng::TextInput::getInstance().insertText("a");
    EXPECT_EQ(box->getText(), "a");
}

TEST_F(EditBoxTest, TapElsewhereEndsEditingAndInputModeFiltersCharacters) {
    box->setInputMode(EditBox::InputMode::NUMERIC);
    tap(Vec2(400, 300));
    // Numeric mode drops the letter and the line break and keeps the digits on either side of
    // them.
    eng::TextInput::getInstance().insertText("1a2\n3");
    EXPECT_EQ(box->getText(), "123");
    tap(Vec2(900, 900));
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(eng::TextInput::getInstance().getAttached(), nullptr);
    EXPECT_EQ(recorder.events.back(), "end");
}

TEST_F(EditBoxTest, WhileTypingTheEndOfALongTextStaysInTheBox) {
    // Zero lifts the limit of 5 set in SetUp, so all 60 letters go in.
    box->setMaxLength(0);
    box->setFontSize(25);
    tap(Vec2(400, 300));
    eng::TextInput::getInstance().insertText(std::string(60, 'W'));
    const eng::Label* label = box->getShownLabel();
    ASSERT_NE(label, nullptr);
    float width = label->getContentSize().width;
    ASSERT_GT(width, 240.0f) << "the font should make 60 letters wider than the box";
    // The label's x is its left edge, measured inside the box. A negative value means the start of
    // the text has slid out on the left, so that the right end fits within 240.
    EXPECT_LT(label->getPositionX(), 0.0f);
    EXPECT_LE(label->getPositionX() + width, 240.0f);
    tap(Vec2(900, 900));  // editing ends: the start shows again
    EXPECT_GT(label->getPositionX(), 0.0f);
}

}  // namespace
