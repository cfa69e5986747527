#pragma once
// What the service client needs of the login screen (the running scene while the player logs
// in): its menu, its waiting and failure tips, the WeChat step after the connectivity check, the
// version check and the service's notices.

#include <string>

#include "game/common/TipKind.h"

class LoginView {
public:
    virtual ~LoginView() = default;

    virtual void setLoginMenuEnabled(bool enabled) = 0;
    // The platform half answered the WeChat sign-in.
    virtual void signInAnswered() = 0;
    virtual void removeWaiting() = 0;
    virtual void weixinLogin() = 0;
    // Puts up the tip of this type in place of the waiting tip or an older one.
    virtual void showTip(TipKind type) = 0;
    virtual void setNewVersion(bool value) = 0;
    virtual bool isNewVersion() const = 0;
    // A notice box of the service (kind 1 gift, 2 new version).
    virtual void showNotice(int kind, const std::string& text) = 0;
};
