#include "game/screens/PopUp.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "game/screens/StartScene.h"

namespace {
constexpr int kShrinkActionTag = 0x5e7;
}

void PopUp::moveIn(eng::Node* panel) {
    if (panel == nullptr) return;
    panel->setScale(kSmallScale);
    panel->runAction(eng::EaseBackOut::create(eng::ScaleTo::create(kMoveSeconds, 1.0f)));
}

void PopUp::moveOut(eng::Node* panel, eng::Node* layer) {
    if (panel == nullptr || layer == nullptr || panel->getActionByTag(kShrinkActionTag)) return;
    panel->stopAllActions();
    auto shrink = eng::Sequence::create(eng::EaseBackIn::create(eng::ScaleTo::create(kMoveSeconds, kSmallScale)),
                                        eng::CallFunc::create([layer] { layer->removeFromParent(); }));
    shrink->setTag(kShrinkActionTag);
    panel->runAction(shrink);
}

void PopUp::lockMenu(eng::Node* parent, bool locked) {
    if (auto* menu = dynamic_cast<StartScene*>(parent)) menu->setMenuEnable(!locked);
}
