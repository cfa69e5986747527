// The battle's sounds: each on its own event, none with effects switched off, and the eat pop
// limited to one per gap however many beans the head sweeps up.

#include "BattleFixture.h"
#include "engine/audio/AudioEngine.h"
#include "game/profile/UserInfo.h"
#include "game/world/BattleSound.h"

namespace {

int plays(const char* file) {
    return eng::AudioEngine::getInstance().getEffectPlayCount(file);
}

class BattleSounds : public EmptyBattle {
protected:
    void TearDown() override {
        UserInfo::setPlayEffectMusic(true);
        EmptyBattle::TearDown();
    }
    // Runs one event with effects on or off; returns how often each sound played meanwhile.
    struct Heard {
        int kill, death, eat;
    };
    template <class Event>
    Heard during(bool effectsOn, Event event) {
        UserInfo::setPlayEffectMusic(effectsOn);
        frames(30);  // well past the last pop of an earlier case
        const Heard before{plays(BattleSound::kKill), plays(BattleSound::kDeath), plays(BattleSound::kEat)};
        event();
        return {plays(BattleSound::kKill) - before.kill, plays(BattleSound::kDeath) - before.death,
                plays(BattleSound::kEat) - before.eat};
    }
};

TEST_F(BattleSounds, EachEventPlaysItsSoundOnlyWithEffectsOn) {
    for (bool on : {true, false}) {
        const int expected = on ? 1 : 0;
        Heard eat = during(on, [&] {
            Snake* player = placePlayer({2000, 2000});
            placeBean(player->getHeadPos());
            player->checkEatFood();
        });
        EXPECT_EQ(eat.eat, expected) << "effects " << on;
        EXPECT_EQ(eat.kill + eat.death, 0);

        Heard kill = during(on, [&] {
            Snake* player = placePlayer({2000, 2000}, {0, 1}, 6);
            EnemySnake* enemy = placeEnemy(player->getBodies()[2]->getPosition());
            const int kills = player->getBreakNum();
            enemy->collisionWithAI();
            ASSERT_EQ(player->getBreakNum(), kills + 1);
        });
        EXPECT_EQ(kill.kill, expected) << "effects " << on;
        EXPECT_EQ(kill.death + kill.eat, 0);

        Heard death = during(on, [&] { placePlayer({2000, 2000})->setStatus(Snake::STATUS::DEAD); });
        EXPECT_EQ(death.death, expected) << "effects " << on;
        EXPECT_EQ(death.kill + death.eat, 0);
    }
}

TEST_F(BattleSounds, AnAiSnakesMealsAndDeathsAreSilent) {
    Heard heard = during(true, [&] {
        EnemySnake* enemy = placeEnemy({3000, 3000});
        placeBean(enemy->getHeadPos());
        enemy->checkEatFood();
        enemy->setStatus(Snake::STATUS::DEAD);
    });
    EXPECT_EQ(heard.kill + heard.death + heard.eat, 0);
}

TEST_F(BattleSounds, ATrailOfBeansPopsOncePerGap) {
    // A bean under the head every frame for half a second (30 frames); the gap is 9 frames.
    Heard heard = during(true, [&] {
        Snake* player = placePlayer({2000, 2000});
        for (int i = 0; i < 30; ++i) {
            placeBean(player->getHeadPos());
            placeBean(player->getHeadPos());
            player->checkEatFood();
            frames(1);
        }
    });
    EXPECT_EQ(heard.eat, 4);  // frames 0, 9, 18 and 27
}

}  // namespace
