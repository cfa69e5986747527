/*
 * Builds a battle scene directly, with no login or menu screen in between. Both public calls end
 * in createBattle, which loads the sheets, fills the visitor's profile from the database and
 * creates the scene last, because code such as AI::init reads playMode from UserInfo while it sets
 * itself up.
 */
#include "game/world/BattleQuickStart.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "game/common/Global.h"
#include "game/profile/MySqlite.h"
#include "game/profile/UserInfo.h"
#include "game/world/GameScene.h"

namespace {

// Caption 10 followed by eight digits drawn after reseeding, like a visitor's first login.
std::string newVisitorName() {
    Global::setSrand();
    std::string name = Global::readXml(10);
    // Digits are added as characters, so leading zeros stay and the suffix is always eight
    // characters long.
    for (int i = 0; i < 8; ++i) name += static_cast<char>('0' + Global::randInt(0, 10));
    return name;
}
}  // namespace

eng::RefPtr<eng::Scene> BattleQuickStart::createEndlessBattle() {
    return createBattle(UserInfo::PlayMode::ENDLESS);
}

eng::RefPtr<eng::Scene> BattleQuickStart::createPkBattle() {
    return createBattle(UserInfo::PlayMode::PK);
}

eng::RefPtr<eng::Scene> BattleQuickStart::createBattle(UserInfo::PlayMode playMode) {
    auto& frames = eng::SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile("ui.plist");
    frames.addSpriteFramesWithFile("game.plist");

    MySqlite* db = MySqlite::getInstance();
    db->prepareDatabase();
    UserInfo* profile = UserInfo::getInstance();
    profile->loginType = UserInfo::LoginKind::VISITOR;
    if (db->openSqlite()) {
        if (db->isVisitorFirstLanding())
            profile->readVisitorUserData(newVisitorName());
        else
            profile->readVisitorUserData();
        db->closeSqlite();
    } else {
        eng::log("quick start: database %s cannot be opened; playing without an account",
                 MySqlite::kDatabaseName);
    }
    // Set on both paths, so a database that cannot be opened still leads to a battle.
    profile->firstLogin = false;
    profile->playMode = playMode;
    return GameScene::create();
}
