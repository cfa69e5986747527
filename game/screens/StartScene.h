#pragma once
// The main menu: title, the player's head and name, the version, the two play modes and six
// screens opened over the menu, falling beans, and a marker that blinks while an activity waits.

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/online/MenuView.h"
#include "game/profile/UserInfo.h"

class StartScene : public eng::Scene, public MenuView {
public:
    static eng::RefPtr<StartScene> create();
    bool init() override;

    void menuCallback(eng::Ref* sender, int id);
    void setMenuEnable(bool enabled);
    void initPrizeList();
    bool isReadReward(int id) const override;
    void setNoticeBlink(bool on) override;
    bool isNoticeBlinking() const { return noticeBlinking; }
    void receivePrizeInfo(float dt);
    // The activity list every 5 s (the first one 5 s from now), or no more of it.
    void setPrizeCheck(bool running);
    void loading(float dt);
    void changeHeadCallback(eng::Ref* sender);
    void changeBallPos(eng::Sprite* bean);

    void onEnter() override;
    void onExit() override;

private:
    void addBackGround();
    void addButton(const char* frame, eng::Vec2 position, int id);
    void addBeans();

    eng::Menu* mainMenu = nullptr;
    eng::Menu* headMenu = nullptr;
    std::vector<UserInfo::PrizeInfo> prizeList;
    bool noticeBlinking = false;
    eng::Sprite* noticeTip = nullptr;
};
