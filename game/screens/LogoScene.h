#pragma once
// The boot screen: makes sure the database file exists, shows its ground at once and its pictures
// one a frame as their sheet arrives, preloads the sounds and the first screens' sprite sheets one
// step per frame, animates a row of dots, then opens the login screen.

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "game/common/DotRow.h"

namespace eng {
class Texture2D;
}

class LogoScene : public eng::Scene {
public:
    static eng::RefPtr<LogoScene> create();
    bool init() override;
    ~LogoScene() override;

    void loadingRes();
    void loadTexture(eng::Texture2D* texture, const std::string& name);
    void startLogin(float dt);
    void update(float dt) override;

private:
    void pointUpdate(float dt);
    void addNextPicture();

    bool uiSheetReady = false;
    int pictureStep = 0;
    int updateCount = 0;
    int loadedTextures = 0;
    int loadStep = 0;
    int effectIndex = 0;
    int dotCounter = 1;
    DotRow dots{eng::Vec2(1150, 390), 40};
};
