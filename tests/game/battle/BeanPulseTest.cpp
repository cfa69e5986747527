// The beans' shared pulse: every bean's picture takes, frame by frame, exactly the scale its own
// swell-and-shrink actions would give it (so dumps and captures cannot tell them apart), and beans
// that leave stop pulsing and take their group with them.

#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "game/world/BeanPulse.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using enginetest::EngineTest;

// A bean pulsing on actions of its own: a wait for its phase, then the pulse for ever.
void runOwnPulse(eng::Node* picture, int tileX, int tileY) {
    const float s = BeanPulse::kBeanScale;
    auto pulse = eng::RepeatForever::create(
        eng::Sequence::create(eng::EaseSineInOut::create(eng::ScaleTo::create(0.7f, s * 1.08f)),
                              eng::EaseSineInOut::create(eng::ScaleTo::create(0.7f, s * 0.92f))));
    const float phase = static_cast<float>((tileX * 7 + tileY * 13) % 10) / 10.0f * 2.0f * 0.7f;
    picture->runAction(eng::Sequence::create(
        eng::DelayTime::create(phase), eng::CallFunc::create([picture, pulse] { picture->runAction(pulse); })));
}

class BeanPulseTest : public EngineTest {
protected:
    eng::RefPtr<eng::Node> picture() {
        auto node = eng::Node::create();
        node->setScale(BeanPulse::kBeanScale);
        scene->addChild(node);
        return node;
    }
};

}  // namespace

TEST_F(BeanPulseTest, EveryBeanScalesExactlyAsItsOwnActionsWould) {
    auto stage = eng::Node::create();
    scene->addChild(stage);
    auto pulse = BeanPulse::create(stage.get());
    struct Bean {
        int joinFrame, tileX, tileY;
        eng::RefPtr<eng::Node> shared, own;
    } beans[] = {
        {0, 0, 0, {}, {}},  // no wait at all
        {0, 1, 0, {}, {}},  {0, 11, 0, {}, {}},  // the same phase in the same frame: one group
        {0, 3, 5, {}, {}},  {37, 1, 0, {}, {}},  // that phase again, later: a group of its own
        {90, 4, 9, {}, {}},
    };
    for (int frame = 0; frame < 400; ++frame) {
        for (Bean& b : beans) {
            if (b.joinFrame != frame) continue;
            b.shared = picture();
            b.own = picture();
            pulse->join(b.shared.get(), b.tileX, b.tileY);
            runOwnPulse(b.own.get(), b.tileX, b.tileY);
        }
        frames(1);
        for (const Bean& b : beans) {
            if (!b.shared) continue;
            ASSERT_EQ(b.shared->getScaleX(), b.own->getScaleX()) << "frame " << frame << " tile " << b.tileX;
            ASSERT_EQ(b.shared->getScaleY(), b.own->getScaleY()) << "frame " << frame << " tile " << b.tileX;
        }
    }
    EXPECT_EQ(pulse->getGroupCount(), 5u);
    EXPECT_NE(beans[1].shared->getScaleX(), BeanPulse::kBeanScale);
}

TEST_F(BeanPulseTest, ABeanThatLeavesStopsAndTheLastOneTakesItsGroup) {
    auto stage = eng::Node::create();
    scene->addChild(stage);
    auto pulse = BeanPulse::create(stage.get());
    auto staying = picture(), leaving = picture();
    pulse->join(staying.get(), 0, 0);
    pulse->join(leaving.get(), 0, 0);
    frames(20);
    pulse->leave(leaving.get());
    const float left = leaving->getScaleX();
    frames(20);
    EXPECT_EQ(leaving->getScaleX(), left);
    EXPECT_NE(staying->getScaleX(), left);
    EXPECT_EQ(pulse->getGroupCount(), 1u);
    pulse->leave(staying.get());
    EXPECT_EQ(pulse->getGroupCount(), 0u);
    frames(5);  // nothing left to step
}

TEST_F(BeanPulseTest, APausedStagePausesThePulse) {
    auto stage = eng::Node::create();
    scene->addChild(stage);
    auto pulse = BeanPulse::create(stage.get());
    auto bean = picture();
    pulse->join(bean.get(), 0, 0);
    frames(10);
    stage->pause();
    const float paused = bean->getScaleX();
    frames(10);
    EXPECT_EQ(bean->getScaleX(), paused);
    stage->resume();
    frames(10);
    EXPECT_NE(bean->getScaleX(), paused);
}
