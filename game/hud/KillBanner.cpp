/*
 * Shows the name of a beaten snake as a banner whose whole life is one action sequence started in
 * init, so the caller only has to place it and add it to a parent.
 */
#include "game/hud/KillBanner.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Label.h"
#include "game/common/Global.h"

namespace {
constexpr int kCaption = 160;  // "击杀 %s"
constexpr float kPopSeconds = 0.15f, kFadeSeconds = 0.35f;
const eng::Color3B kGold(255, 214, 90);
}  // namespace

eng::RefPtr<KillBanner> KillBanner::create(const std::string& victim) {
    eng::RefPtr<KillBanner> banner(new KillBanner());
    if (!banner->init(victim)) return nullptr;
    return banner;
}

bool KillBanner::init(const std::string& victim) {
    if (!Node::init()) return false;
    auto text = eng::Label::createWithTTF(Global::readXmlWith(kCaption, Global::shortName(victim)),
                                          "fonts/SIMHEI.TTF", 56);
    text->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    text->setColor(kGold);
    text->enableOutline(eng::Color4B(60, 20, 0, 255), 3);
    addChild(text);
    // The fade acts on this node; without the cascade the label, a child, would stay opaque until
    // removed.
    setCascadeOpacityEnabled(true);
    setScale(0.4f);
    // The wait is what the pop and the fade leave of kSeconds: 1.6 - 0.15 - 0.35 = 1.1 seconds.
    // The three must not add up to more than kSeconds.
    runAction(eng::Sequence::create(eng::EaseBackOut::create(eng::ScaleTo::create(kPopSeconds, 1.0f)),
                                    eng::DelayTime::create(kSeconds - kPopSeconds - kFadeSeconds),
                                    eng::FadeOut::create(kFadeSeconds), eng::RemoveSelf::create()));
    return true;
}
