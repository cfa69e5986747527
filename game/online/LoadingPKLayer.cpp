#include "game/online/LoadingPKLayer.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/common/Global.h"
#include "game/common/SceneTags.h"
#include "game/screens/LoadingScene.h"

namespace {
constexpr float kDotSeconds = 0.3f;

// The world layer and the HUD of the scene the overlay is in.
template <class Visit>
void forWorldAndHud(eng::Node* scene, Visit visit) {
    if (!scene) return;
    visit(scene->getChildByTag(SceneTags::kWorld));
    visit(scene->getChildByTag(SceneTags::kHud));
}
}  // namespace

eng::RefPtr<LoadingPKLayer> LoadingPKLayer::create() {
    eng::RefPtr<LoadingPKLayer> layer(new LoadingPKLayer());
    if (!layer->init()) return nullptr;
    return layer;
}

bool LoadingPKLayer::init() {
    if (!Layer::init()) return false;
    LoadingScene::addLoadingPicture(this);
    schedule([this](float dt) { pointUpdate(dt); }, kDotSeconds, "pointUpdate");
    return true;
}

void LoadingPKLayer::onEnter() {
    Layer::onEnter();
    // Nothing moves and no state goes out under the overlay.
    forWorldAndHud(getParent(), [](eng::Node* node) { Global::pause(node); });
}

void LoadingPKLayer::onExit() {
    forWorldAndHud(getParent(), [](eng::Node* node) { Global::resume(node); });
    Layer::onExit();
}

void LoadingPKLayer::pointUpdate(float /*dt*/) {
    dots.show(this, dotStep % 5);
    ++dotStep;
}
