#pragma once
// Another player's snake in a PK battle: built once from that player's full state, then moved,
// fed and collided here like any other snake; later states only steer it (heading and speed).

#include <string>
#include <vector>

#include "game/profile/UserInfo.h"
#include "game/world/Snake.h"

class RealSnake : public Snake {
public:
    // An entry of the world's dead-player list: states of uid are ignored for `time` seconds.
    struct DeadUidInfo {
        std::string uid;
        float time = 0.0f;
    };

    // Null when a segment picture is missing or the lists hold too few points for `len`.
    static eng::RefPtr<RealSnake> createWithOld(const UserInfo::InitRealSnakeInfo& record);
    bool initWithOld(const UserInfo::InitRealSnakeInfo& record);
    // Segment i takes the next 48 / initSpeed points of the lists (head first, front to back).
    void addBodies(const std::vector<int>& posXList, const std::vector<int>& posYList);
    // Steering from a later state: only its heading and speed scale are taken.
    void receiveInitInfo(const UserInfo::InitRealSnakeInfo& record);

    void addName() override;
    void collisiionWithRealPlayer() override;
    void dead() override;
    void removeSelf(float dt) override;

    const std::string& getUid() const { return uid; }
    const std::string& getName() const { return name; }
    const std::string& getDisplayName() const override { return name; }

private:
    std::string uid;
    std::string name;
};
