#pragma once
// The PK matchmaking overlay (tag 4 of the battle scene): the loading picture with a row of 1,
// 2, 3, 4, 0 dots changing every 0.3 s. While it is up the world and the HUD are paused.

#include "engine/scene/Layer.h"
#include "game/common/DotRow.h"

class LoadingPKLayer : public eng::Layer {
public:
    static eng::RefPtr<LoadingPKLayer> create();
    bool init() override;

    void onEnter() override;
    void onExit() override;

    // One animation step: dotStep mod 5 dots, then dotStep + 1.
    void pointUpdate(float dt);
    size_t getDotCount() const { return dots.size(); }

    // The loading picture under the dots is the loading screen's, which sits above the service
    // client and offers it when its file is loaded.
    using PictureMaker = void (*)(eng::Node* parent);
    static void setPictureMaker(PictureMaker maker);

private:
    int dotStep = 1;
    DotRow dots{eng::Vec2(1150, 390), 40};
};
