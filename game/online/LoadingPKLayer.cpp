#include "game/online/LoadingPKLayer.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/common/Global.h"
#include "game/common/SceneTags.h"

namespace {
constexpr float kDotSeconds = 0.3f;

// The world layer and the HUD of the scene the overlay is in.
template <class Visit>
void forWorldAndHud(eng::Node* scene, Visit visit) {
    if (!scene) return;
    visit(scene->getChildByTag(SceneTags::kWorld));
    visit(scene->getChildByTag(SceneTags::kHud));
}
// Constant-initialised, so a maker offered while other files are being initialised stays set.
LoadingPKLayer::PictureMaker pictureMaker = nullptr;
}  // namespace

void LoadingPKLayer::setPictureMaker(PictureMaker maker) {
    pictureMaker = maker;
}

eng::RefPtr<LoadingPKLayer> LoadingPKLayer::create() {
    eng::RefPtr<LoadingPKLayer> layer(new LoadingPKLayer());
    if (!layer->init()) return nullptr;
    return layer;
}

bool LoadingPKLayer::init() {
    if (!Layer::init()) return false;
    if (pictureMaker) pictureMaker(this);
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
