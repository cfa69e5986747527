#pragma once
// The settings dialog over the main menu: music and effect switches, real-name registration,
// the comment page and leaving the account.

#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/screens/ScreenSheet.h"

class MyDialogBox;

class SettingLayer : public eng::Layer {
public:
    // One check box: its "case.png" sprite (tag 3 music, 4 effects) and whether it is ticked; a
    // ticked box holds a "choose.png" child with tag 2.
    struct FrameInfo {
        eng::Sprite* box = nullptr;
        bool ticked = false;
    };

    static constexpr int kMusicTag = 3;
    static constexpr int kEffectTag = 4;
    static constexpr int kTickTag = 2;
    static constexpr int kRealNameTag = 18;  // the registration dialog, beside this one
    static constexpr float kContentScale = 1.2f;

    static eng::RefPtr<SettingLayer> create();
    bool init() override;

    void moveIn();
    void moveOut();
    void musicCallBack();
    void effectCallBack();
    void realRegisterCallback(eng::Ref* sender);
    void commentCallback(eng::Ref* sender);
    void exitLoginCallBack(eng::Ref* sender);

    void onEnter() override;
    void onExit() override;

    MyDialogBox* getDialog() const { return dialog; }
    const std::vector<FrameInfo>& getFrames() const { return frames; }

protected:
    SettingLayer() = default;

private:
    void addCheckBoxes();
    void addMenu();
    void addTouchListener();
    eng::Sprite* checkBoxAt(const eng::Vec2& worldPoint) const;
    void setTicked(FrameInfo& frame, bool ticked);

    ScreenSheet sheet{"set"};
    MyDialogBox* dialog = nullptr;
    std::vector<FrameInfo> frames;  // music first, effects second
    eng::Sprite* followedBox = nullptr;  // the check box a finger went down on, while it is down
};
