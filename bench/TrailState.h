#pragma once
// A PK player's state as the game writes one (its own writer): a head moving 8 px a frame on a
// slow circle, every segment's six trail points behind it, truncated toward zero. Shared by the
// relay benchmarks, so that they pack and send the same texts.

#include <cmath>
#include <ctime>
#include <random>
#include <string>

#include "game/online/NetworkUtil.h"
#include "game/profile/UserInfo.h"

class TrailState {
public:
    TrailState(int index, int len) : len(len) {
        uid = "bench" + std::to_string(index);
        std::mt19937 rng{static_cast<unsigned>(index)};
        x = double(1500 + rng() % 6000);  // the trail stays on the 9600 x 5200 map
        y = double(1500 + rng() % 2000);
        angle = double(rng() % 628) / 100;
    }

    const std::string& id() const { return uid; }

    // The next frame's state, in the room whose id the service gave.
    std::string next(const std::string& room) {
        angle += 0.05;
        x += 8 * std::cos(angle);
        y += 8 * std::sin(angle);
        UserInfo::InitRealSnakeInfo& s = sample;
        s.uid = uid;
        s.name = "Player " + uid;
        s.roomId = room;
        s.playerId = 7;
        s.breakNum = 2;
        s.len = len;
        s.dirX = static_cast<float>(std::cos(angle));  // the game's heading is a float vector
        s.dirY = static_cast<float>(std::sin(angle));
        s.posXList.clear();
        s.posYList.clear();
        for (int i = 0; i < len * 6; ++i) {
            s.posXList.push_back(static_cast<int>(static_cast<float>(x - i * 8 * s.dirX)));
            s.posYList.push_back(static_cast<int>(static_cast<float>(y - i * 8 * s.dirY)));
        }
        s.updateTime = static_cast<unsigned>(std::time(nullptr));
        return NetworkUtil::stateJson(s);
    }

private:
    int len;
    std::string uid;
    double x = 0, y = 0, angle = 0;
    UserInfo::InitRealSnakeInfo sample;
};
