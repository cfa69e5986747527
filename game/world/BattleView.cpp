#include "game/world/BattleView.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/common/SceneTags.h"

namespace {
// Constant-initialised, so a maker offered while other files are being initialised stays set.
BattleView::Maker viewMaker = nullptr;
}  // namespace

BattleView* BattleView::current() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<BattleView*>(scene->getChildByTag(SceneTags::kHud)) : nullptr;
}

void BattleView::setMaker(Maker maker) {
    viewMaker = maker;
}

eng::RefPtr<eng::Node> BattleView::make() {
    return viewMaker ? viewMaker() : nullptr;
}
