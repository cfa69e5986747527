#pragma once
// The main menu of a logged-in visitor, with helpers to reach what a screen over it shows: the
// design point of a node, taps there, and the account uploads the database hands over.

#include <vector>

#include "engine/assets/KeyValueStore.h"
#include "engine/scene/Node.h"
#include "game/screens/StartScene.h"
#include "game/support/ScreenFixture.h"

class MenuScreenFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        loginVisitor();
        MySqlite::getInstance()->setAccountUploader(
            [this](const UserInfo::UserData& data) { uploads.push_back(data); });
        menu = show(StartScene::create());
    }
    void TearDown() override {
        MySqlite::getInstance()->setAccountUploader(nullptr);
        UserInfo::getInstance()->logoutReset();
        // The store outlives the test in memory: the next test starts from the defaults.
        eng::KeyValueStore& store = eng::KeyValueStore::getInstance();
        for (const char* key : {"isPlayBgMusic", "isPlayEffectMusic", "isReadHelp", "SendNum", "wXShareDate",
                                "vistShareDate"}) {
            store.deleteValueForKey(key);
        }
        store.flush();
        ScreenFixture::TearDown();
    }

    // The node's anchor point in design space.
    static eng::Vec2 pointOf(const eng::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    void tapNode(const eng::Node* node) { tap(pointOf(node)); }
    // Opens a menu button's screen (menu buttons by id) and lets its opening animation end.
    template <class Screen>
    Screen* open(int id, int tag) {
        menu->menuCallback(nullptr, id);
        frames(20);
        return dynamic_cast<Screen*>(menu->getChildByTag(tag));
    }
    // Every menu of the main menu enabled (or every one disabled).
    bool menusEnabled(bool enabled) const {
        for (const auto& child : menu->getChildren()) {
            if (auto* m = dynamic_cast<eng::Menu*>(child.get()); m && m->isEnabled() != enabled) return false;
        }
        return true;
    }

    StartScene* menu = nullptr;
    std::vector<UserInfo::UserData> uploads;
};
