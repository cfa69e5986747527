/*
 * Lets many bean pictures swell and shrink while running only one animation per group. join()
 * files a picture under the current frame and a phase taken from its tile; each group animates a
 * driver node that is in no scene, and tick() copies the driver's scale to the pictures. The Clock
 * action on the stage calls tick(), and leave() takes a picture out again, dropping a group with
 * its last picture.
 */
#include "game/world/BeanPulse.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"

namespace {
constexpr float kPulseSeconds = 0.7f;  // one swell or one shrink
constexpr float kPulseGrowth = 0.08f;  // of the bean's scale
}  // namespace

// Steps the groups once a frame, among the other actions, while the stage runs.
class BeanPulse::Clock : public eng::Action {
public:
    explicit Clock(eng::RefPtr<BeanPulse> owner) : owner_(std::move(owner)) {}
    void step(float dt) override { owner_->tick(dt); }
    void update(float) override {}
    bool isDone() const override { return false; }
    eng::RefPtr<eng::Action> clone() const override { return eng::RefPtr<eng::Action>(new Clock(owner_)); }

private:
    // This reference keeps the BeanPulse alive as long as the action exists.
    eng::RefPtr<BeanPulse> owner_;
};

eng::RefPtr<BeanPulse> BeanPulse::create(eng::Node* stage) {
    eng::RefPtr<BeanPulse> pulse(new BeanPulse());
    if (stage) stage->runAction(eng::RefPtr<eng::Action>(new Clock(pulse)));
    return pulse;
}

void BeanPulse::join(eng::Node* picture, int tileX, int tileY) {
    if (!picture) return;
    const unsigned frame = eng::Director::getInstance()->getTotalFrames();
    // For tiles from 0 up this gives 0 to 9: tile (3, 4) makes 21 + 52 = 73, so phase 3 and,
    // further down, a wait of 0.3 * 1.4 s = 0.42 s.
    const int phase = (tileX * 7 + tileY * 13) % 10;
    Group* group = nullptr;
    // New groups go to the end, so this frame's groups are the last ones and the search can stop
    // at the first older one.
    for (auto it = groups_.rbegin(); it != groups_.rend() && (*it)->frame == frame; ++it) {
        if ((*it)->phase == phase) group = it->get();
    }
    if (!group) {
        auto made = std::make_unique<Group>();
        made->frame = frame;
        made->phase = phase;
        made->driver = eng::Node::create();
        made->driver->setScale(kBeanScale);
        auto swell =
            eng::EaseSineInOut::create(eng::ScaleTo::create(kPulseSeconds, kBeanScale * (1 + kPulseGrowth)));
        auto shrink =
            eng::EaseSineInOut::create(eng::ScaleTo::create(kPulseSeconds, kBeanScale * (1 - kPulseGrowth)));
        made->pulse = eng::RepeatForever::create(eng::Sequence::create(swell, shrink));
        // The group sits behind a unique_ptr, so this pointer stays good when groups_ grows, and
        // the callback that uses it belongs to the group itself.
        Group* raw = made.get();
        const float wait = static_cast<float>(phase) / 10.0f * 2.0f * kPulseSeconds;
        made->delay = eng::Sequence::create(eng::DelayTime::create(wait),
                                            eng::CallFunc::create([raw] { raw->pulseDue = true; }));
        made->delay->startWithTarget(made->driver.get());
        group = raw;
        groups_.push_back(std::move(made));
    }
    group->pictures.push_back(picture);
    groupOf_[picture] = group;
}

void BeanPulse::leave(eng::Node* picture) {
    auto found = groupOf_.find(picture);
    if (found == groupOf_.end()) return;
    Group* group = found->second;
    groupOf_.erase(found);
    auto& pictures = group->pictures;
    auto at = std::find(pictures.begin(), pictures.end(), picture);
    if (at != pictures.end()) {
        *at = pictures.back();
        pictures.pop_back();
    }
    if (pictures.empty()) {
        // erase() keeps the other groups in order, which the search in join() relies on; filling
        // the gap with the last group would break it.
        groups_.erase(std::find_if(groups_.begin(), groups_.end(),
                                   [group](const std::unique_ptr<Group>& g) { return g.get() == group; }));
    }
}

void BeanPulse::tick(float dt) {
    for (auto& group : groups_) {
        Group& g = *group;
        // In the order and with the timing the action manager gives a wait that starts a pulse:
        // the wait first, and the pulse it starts (in the wait's last step) steps from the next
        // frame on.
        if (g.delay) {
            g.delay->step(dt);
            if (g.delay->isDone()) {
                g.delay->stop();
                g.delay = nullptr;
            }
        }
        if (g.pulsing) {
            g.pulse->step(dt);
            const float sx = g.driver->getScaleX(), sy = g.driver->getScaleY();
            for (eng::Node* picture : g.pictures) picture->setScale(sx, sy);
        } else if (g.pulseDue) {
            g.pulse->startWithTarget(g.driver.get());
            g.pulsing = true;
        }
    }
}
