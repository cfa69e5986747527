#pragma once
// Beans swell and shrink gently, each at its own phase (from its tile, so runs repeat). Beans
// made in the same frame with the same phase pulse exactly alike, so each such group runs one
// pulse (the engine's actions, on a node of the group's own) and its scale is copied to the
// group's pictures: a few pulses per top-up instead of one per bean, off screen too.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class BeanPulse : public eng::Ref {
public:
    static constexpr float kBeanScale = 0.7f;
    // The pulse runs as an action of `stage` (the battle map): it stops and pauses with it.
    static eng::RefPtr<BeanPulse> create(eng::Node* stage);

    // `picture` (at kBeanScale) pulses from now on until it leaves.
    void join(eng::Node* picture, int tileX, int tileY);
    void leave(eng::Node* picture);
    size_t getGroupCount() const { return groups_.size(); }

private:
    class Clock;
    struct Group {
        unsigned frame = 0;
        int phase = 0;
        eng::RefPtr<eng::Node> driver;   // the scale the pulse sets, outside the scene
        eng::RefPtr<eng::Action> delay;  // the wait for the phase, ending in the pulse's start
        eng::RefPtr<eng::Action> pulse;
        bool pulseDue = false;
        bool pulsing = false;
        std::vector<eng::Node*> pictures;
    };
    BeanPulse() = default;
    // One frame of every group, as the action manager would step one action per bean.
    void tick(float dt);

    std::vector<std::unique_ptr<Group>> groups_;
    std::unordered_map<const eng::Node*, Group*> groupOf_;
};
