// How long AI snakes live: endless battles over a fixed set of clocks (the battle seeds its random
// source from the clock), each run headless for a minute of play with the player taken off, so
// that only the AI's own steering decides. Reports AI deaths a minute, the share at the border
// (and of those, while speeding), deaths in a snake's first frame, and the median lifetime of
// the snakes that died.
//
//     build/bench/ai_survival [--clocks N] [--seconds S]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "game/profile/UserInfo.h"
#include "game/world/GameLayer.h"
#include "game/world/GameScene.h"
#include "tests/game/battle/BattleProcess.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr double kEpoch = 1767225600.0;

struct Tally {
    int deaths = 0, border = 0, borderSpeeding = 0, firstFrame = 0;
    std::vector<float> lifetimes;  // seconds, of the snakes that died
};

struct Tracked {
    eng::RefPtr<EnemySnake> snake;
    long born = 0;
    bool speeding = false;  // as of its last frame alive
};

bool headOffMap(const Snake& snake, eng::Size map) {
    if (snake.getBodies().empty()) return false;
    eng::Rect box = snake.getBodies()[0]->getBoundingBox();
    return box.getMinX() < 0 || box.getMinY() < 0 || box.getMaxX() > map.width || box.getMaxY() > map.height;
}

float median(std::vector<float> v) {
    if (v.empty()) return 0.0f;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5f * (v[n / 2 - 1] + v[n / 2]);
}

Tally runBattle(double clock, int seconds) {
    eng::Director* director = eng::Director::getInstance();
    director->shutdown();
    director->mainLoop(kDt);  // frees the previous battle
    UserInfo::getInstance()->usedAiNames.clear();
    eng::Clock::useFixedClock(clock);
    auto scene = GameScene::create();
    auto* layer = dynamic_cast<GameLayer*>(scene->getChildByTag(1));
    director->runWithScene(scene);
    layer->takePlayerOff();
    eng::Size map = layer->getMapSize();

    Tally tally;
    std::map<EnemySnake*, Tracked> alive;
    const long frames = static_cast<long>(seconds) * 60;
    for (long frame = 0; frame < frames; ++frame) {
        for (auto& snake : layer->ai->enemies)
            if (!alive.count(snake.get())) alive[snake.get()] = {snake, frame, false};
        for (auto& [key, t] : alive) t.speeding = t.snake->getCurSpeedScale() == 2;
        director->mainLoop(kDt);
        for (auto it = alive.begin(); it != alive.end();) {
            const Tracked& t = it->second;
            if (t.snake->getStatus() != Snake::STATUS::DEAD) {
                ++it;
                continue;
            }
            ++tally.deaths;
            long age = frame - t.born;
            tally.lifetimes.push_back(age / 60.0f);
            if (age == 0) ++tally.firstFrame;
            if (headOffMap(*t.snake, map)) {
                ++tally.border;
                if (t.speeding) ++tally.borderSpeeding;
            }
            it = alive.erase(it);
        }
    }
    return tally;
}

}  // namespace

int main(int argc, char** argv) {
    int clocks = 10, seconds = 60;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--clocks")) clocks = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--seconds")) seconds = std::atoi(argv[i + 1]);
    }
    prepareBattleProcess("ai_survival_bench");
    UserInfo* profile = UserInfo::getInstance();
    profile->name = "Bench";
    profile->chosenSkin = 3;
    profile->playMode = UserInfo::PlayMode::ENDLESS;

    Tally all;
    float lowRate = 1e9f, highRate = 0.0f;
    std::printf("clock        deaths/min  border  speeding  first-frame  median life (s)\n");
    for (int k = 0; k < clocks; ++k) {
        double clock = kEpoch + 1.013 * k;
        Tally t = runBattle(clock, seconds);
        float rate = t.deaths * 60.0f / seconds;
        lowRate = std::min(lowRate, rate);
        highRate = std::max(highRate, rate);
        std::printf("%.3f  %10.1f  %5.0f%%  %8d  %11d  %15.2f\n", clock, rate,
                    t.deaths ? 100.0f * t.border / t.deaths : 0.0f, t.borderSpeeding, t.firstFrame,
                    median(t.lifetimes));
        all.deaths += t.deaths;
        all.border += t.border;
        all.borderSpeeding += t.borderSpeeding;
        all.firstFrame += t.firstFrame;
        all.lifetimes.insert(all.lifetimes.end(), t.lifetimes.begin(), t.lifetimes.end());
    }
    std::printf(
        "all %d clocks: %.1f AI deaths a minute (%.1f to %.1f), %.0f%% at the border (%d of %d "
        "while speeding), %d in a first frame, median lifetime %.2f s\n",
        clocks, all.deaths * 60.0f / (seconds * clocks), lowRate, highRate,
        all.deaths ? 100.0f * all.border / all.deaths : 0.0f, all.borderSpeeding, all.border, all.firstFrame,
        median(all.lifetimes));
    eng::Director::getInstance()->shutdown();
    return 0;
}
