/*
 * Sends decorative sprites down in a loop that the caller keeps going. add places the beans and
 * starts fall, whose last action calls respawn; a respawn that calls restart gives the bean a new
 * picture and place and starts fall again.
 */
#include "game/screens/BeanRain.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/assets/SpriteFrameCache.h"
#include "game/common/Global.h"

namespace {

constexpr float kFadeSeconds = 0.1f;

}  // namespace

void BeanRain::pickPicture(eng::Sprite* bean) {
    bean->setSpriteFrame("halo0" + std::to_string(Global::randInt(1, 8)) + ".png");
}

void BeanRain::add(eng::Node* parent, int count, const Area& area,
                   const std::function<void(eng::Sprite*)>& respawn) {
    for (int i = 0; i < count; ++i) {
        auto bean =
            eng::Sprite::createWithSpriteFrameName("halo0" + std::to_string(Global::randInt(1, 8)) + ".png");
        if (!bean) continue;
        bean->setPosition(Global::randFloat(area.minX, area.maxX), Global::randFloat(area.startMinY, 1080));
        parent->addChild(bean, 1);
        fall(bean.get(), false, respawn);
    }
}

void BeanRain::restart(eng::Sprite* bean, const Area& area,
                       const std::function<void(eng::Sprite*)>& respawn) {
    pickPicture(bean);
    bean->setPosition(Global::randFloat(area.minX, area.maxX),
                      Global::randFloat(area.respawnMinY, area.respawnMaxY));
    fall(bean, true, respawn);
}

void BeanRain::fall(eng::Sprite* bean, bool fadeIn, const std::function<void(eng::Sprite*)>& respawn) {
    // The x and the picture's height are read now, so the place and picture must be set before
    // fall; restart does both first.
    const eng::Vec2 bottom(bean->getPositionX(), bean->getContentSize().height / 2);
    auto drop = eng::EaseSineIn::create(eng::MoveTo::create(Global::randFloat(3, 5), bottom));
    auto again = eng::CallFunc::create([bean, respawn] { respawn(bean); });
    // A landed bean has been faded out, so a restarted one must fade in to be seen again. A bean
    // placed by add skips this step.
    if (fadeIn) {
        bean->runAction(eng::Sequence::create(eng::FadeIn::create(kFadeSeconds), drop,
                                              eng::FadeOut::create(kFadeSeconds), again));
    } else {
        bean->runAction(eng::Sequence::create(drop, eng::FadeOut::create(kFadeSeconds), again));
    }
}
