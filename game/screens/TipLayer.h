#pragma once
// The modal message dialog: a panel that slides down over the screen with a message and one or
// two buttons; its type picks the message and the buttons' actions. createWithGold confirms a
// gold package bought with real money and starts the payment in the platform half.

#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "game/common/SceneTags.h"
#include "game/common/DotRow.h"
#include "game/common/TipKind.h"

class TipLayer : public eng::Layer {
public:
    static constexpr int kTag = SceneTags::kTip;  // the scene's child tag and drawing order
    static eng::RefPtr<TipLayer> create(TipKind type, eng::Node* node, int price, int itemId, int currency);
    static eng::RefPtr<TipLayer> createWithGold(int index);
    // A tip of that type, paused under its own panel, moving in over the running scene (Global::getTip).
    static void showOverRunningScene(TipKind type);

    bool init(TipKind type, eng::Node* node, int price, int itemId, int currency);
    bool initWithGold(int index);

    // Pauses every other child of the parent (tag other than kTag) that is not paused yet; these
    // resume when the dialog leaves the scene. Call after adding the dialog.
    void pause();
    void moveIn();
    void moveOut();

    void yesCallback(eng::Ref* sender);
    void noCallback(eng::Ref* sender);
    void sureCallback(eng::Ref* sender);
    void buyGoldCallback(int index);
    void pointUpdate(float dt);

    void onExit() override;

    TipKind getType() const { return type; }
    size_t getDotCount() const { return dots.size(); }

private:
    void addPanel(int messageText, int messageSize);
    void addButtons(const std::vector<std::pair<int, std::function<void(eng::Ref*)>>>& buttons);
    // The first tap on any button answers the dialog; taps while it slides away do nothing.
    bool answer();

    eng::Node* container = nullptr;
    TipKind type = TipKind::NONE;
    eng::Node* node = nullptr;  // the shop card of a purchase; not owned
    int price = 0;
    int itemId = 0;
    int currency = 0;
    int dotCount = 1;
    DotRow dots{eng::Vec2(1000, 510), 40, eng::Color3B(166, 166, 166)};  // H/2 - 30 of the design height
    std::vector<eng::RefPtr<eng::Node>> pausedBelow;
    bool answered = false;
};
