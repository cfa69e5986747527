/*
 * Builds a scene whose content size is the Director's window size, read once in init().
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace eng {

RefPtr<Scene> Scene::create() {
    RefPtr<Scene> scene(new Scene());
    if (!scene->init()) return nullptr;
    return scene;
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace eng
