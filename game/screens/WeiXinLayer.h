#pragma once
// The share-and-about screen: three share targets with turning rings that hand a share request to
// the platform half, an about picture and a button to the maker's web site.

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/screens/ScreenSheet.h"

class MyDialogBox;

class WeiXinLayer : public eng::Layer {
public:
    static constexpr int kTargetCount = 3;
    static constexpr float kRingTurnSeconds = 2.5f;  // one full turn

    static eng::RefPtr<WeiXinLayer> create();
    bool init() override;

    void addBackGround();
    void addWeiXin();
    void addAbout();
    void moveIn();
    void moveOut();
    // Remembers the target and asks the platform half to share to it.
    void wxCallback(int target);

    void onEnter() override;
    void onExit() override;

    MyDialogBox* getDialog() const { return dialog; }
    eng::Sprite* getIcon(int target) const { return icons[target]; }
    eng::Sprite* getRing(int target) const { return rings[target]; }
    eng::Sprite* getPressRing() const { return pressRing; }

protected:
    WeiXinLayer() = default;

private:
    void addTouchListener();
    int iconAt(const eng::Vec2& worldPoint) const;
    static void turn(eng::Sprite* ring);

    ScreenSheet sheet{"weixin"};
    MyDialogBox* dialog = nullptr;
    eng::Sprite* icons[kTargetCount] = {};
    eng::Sprite* rings[kTargetCount] = {};
    eng::Sprite* pressRing = nullptr;
    bool pressing = false;
    eng::Sprite* pressedIcon = nullptr;
};
