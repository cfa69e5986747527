#pragma once
// The game's pressable menu item: shrinks while pressed, greys out while disabled, and comes in
// four shapes (picture, picture with caption, price tag, two-part tab). Its pictures and captions
// sit in one content child, so colour and opacity cascade to all of them.

#include <string>

#include "engine/base/Types.h"
#include "engine/scene/MenuItem.h"

class MyButton : public eng::MenuItem {
public:
    // One half of a two-part tab.
    struct ButtonText {
        std::string frameName;  // stretchable background
        eng::Size size;
        std::string text;
        int fontSize = 0;
        eng::Color3B color;
        float rotation = 0.0f;  // degrees; the background turns, the caption does not
    };

    // The press animation's action tag.
    static constexpr int kPressActionTag = static_cast<int>(0xc0c05002u);
    static constexpr float kPressSeconds = 0.1f;
    static constexpr float kPressScale = 0.9f;
    static constexpr const char* kFontFile = "fonts/SIMHEI.TTF";

    static eng::RefPtr<MyButton> create(const std::string& frameName);
    static eng::RefPtr<MyButton> create(const std::string& frameName, const std::string& text,
                                        const eng::Size& size, int fontSize, const eng::Color3B& color);
    // A 165 x 60 price tag: the price in the digit atlas and the currency icon beside it.
    static eng::RefPtr<MyButton> createWithBuy(int price, const std::string& currencyFrame);
    // Two halves overlapping by 45 points; firstOnTop draws the first half over the overlap.
    static eng::RefPtr<MyButton> createWithToggle(const ButtonText& first, const ButtonText& second,
                                                  bool firstOnTop);

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    // Replaces the content with node (at (0, 0), anchor (0, 0)); the button takes its size.
    void setNode(eng::Node* node);
    // Rewrites the caption of the caption and price-tag shapes.
    void setContent(const std::string& text);

    float getRestScale() const { return restScale; }
    eng::Node* getContent() const { return content; }
    eng::Node* getCaption() const { return caption; }

protected:
    MyButton() = default;

private:
    bool initWithSize(const eng::Size& size);
    bool initWithFrame(const std::string& frameName);
    bool initWithText(const std::string& frameName, const std::string& text, const eng::Size& size,
                      int fontSize, const eng::Color3B& color);
    bool initWithBuy(int price, const std::string& currencyFrame);
    bool initWithToggle(const ButtonText& first, const ButtonText& second, bool firstOnTop);
    void addTabHalf(const ButtonText& half, const eng::Vec2& centre, bool onTop);

    float restScale = 1.0f;
    eng::Color3B enabledColour = eng::Color3B::WHITE;
    eng::Color3B disabledColour = eng::Color3B(126, 126, 126);
    eng::Node* content = nullptr;  // owned as the button's child
    eng::Node* caption = nullptr;  // a Label or AtlasLabel inside content
};
