#pragma once
// The login screen: in as a visitor (an account made on this device) or with WeChat, over a rain
// of falling beans; on the first login of a run it waits for the service's version check first.

#include <string>

#include "engine/base/Ref.h"
#include "engine/core/EventListener.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/common/TipKind.h"
#include "game/online/LoginView.h"

class LoginScene : public eng::Scene, public LoginView {
public:
    static eng::RefPtr<LoginScene> create();
    bool init() override;
    ~LoginScene() override;

    void visitorLogin();
    void weixinLogin() override;
    void loginMoveOut();
    // Removes the waiting tip (child tag 1000).
    void removeWaiting() override;
    // Puts up the modal tip of this type (TipLayer) in place of the waiting tip or an older one.
    void showTip(TipKind type) override;
    static std::string createVisitorName();

    void setLoginMenuEnabled(bool enabled) override;
    bool isLoginMenuEnabled() const;
    void setNewVersion(bool value) override { newVersion = value; }
    bool isNewVersion() const override { return newVersion; }
    // Shows a notice box of the service (kind 1 gift, 2 new version) over everything but the tips.
    void showNotice(int kind, const std::string& text) override;

    void visitorCallback(eng::Ref* sender);
    void weixinCallback(eng::Ref* sender);
    void changeBallPos(eng::Sprite* ball);

    // The platform half answered the WeChat sign-in (its callback arrived).
    void signInAnswered() override;
    bool isSignInPending() const { return signInPending; }

    void onEnter() override;
    void onExit() override;

private:
    void addBalls();
    void showVisitorDialog();

    eng::Node* loginNode = nullptr;
    eng::Menu* loginMenu = nullptr;
    bool newVersion = false;
    bool signInPending = false;  // handed to the platform half, no answer yet
    eng::EventListener* foregroundListener = nullptr;
};
