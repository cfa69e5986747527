#pragma once
// The help screen: three pages of instructions in a large panel, turned by swiping inside the
// picture area (on a desktop also by the arrow keys and the wheel), with three dots under them. Reaching the
// last page marks the help as read.

#include "engine/base/Ref.h"
#include "engine/core/KeyCode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/ScrollViewDelegate.h"
#include "game/screens/ScreenSheet.h"

class MyDialogBox;

class HelpLayer : public eng::Layer, public eng::ScrollViewDelegate {
public:
    static constexpr int kPageCount = 3;
    static constexpr float kPageSpacing = 1720.0f;  // points between pages
    static constexpr float kMinSwipeSquared = 2500.0f;  // a swipe of at least 50 points

    static eng::RefPtr<HelpLayer> create();
    bool init() override;

    void moveIn();
    void moveOut();
    void backPage();
    void aheadPage();

    void onEnter() override;
    void onExit() override;

    int getCurrentPage() const { return currentPage; }
    eng::ScrollView* getPageView() const { return pageView; }
    eng::Sprite* getPageMarker() const { return pageMarker; }
    MyDialogBox* getPanel() const { return panel; }

protected:
    HelpLayer() = default;

private:
    void addBackGround();
    void addScrollView();
    void addListeners();
    bool isInPageView(const eng::Vec2& worldPoint) const;
    void showPage(int page);

    ScreenSheet sheet{"help"};
    MyDialogBox* panel = nullptr;
    eng::ScrollView* pageView = nullptr;
    int currentPage = 1;
    eng::Sprite* pageMarker = nullptr;
};
