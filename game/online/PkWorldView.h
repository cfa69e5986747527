#pragma once
// What the service client needs of the battle's world layer (the battle scene's child tagged
// SceneTags::kWorld) in PK mode: the relayed states, the end of matchmaking, the room's first
// state and leaving the room when a post is lost.

#include "game/profile/UserInfo.h"

class PkWorldView {
public:
    virtual ~PkWorldView() = default;

    // One relayed state: ignored, steering a known remote snake, or creating a new one.
    virtual void receiveInitRealInfo(const UserInfo::InitRealSnakeInfo& record) = 0;
    // The first relay reply of a battle removes the matchmaking overlay (which resumes the world).
    virtual void liftPkOverlay() = 0;
    // The room's id arrived: the player's first state goes out.
    virtual void roomEntered() = 0;
    // Takes a living player out of the room; false when there was none.
    virtual bool leaveRoom() = 0;
};
