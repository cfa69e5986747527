#pragma once
// What the service client needs of the activity screen (the main menu's child with tag 13):
// it receives the running activities and notices of an activity list reply.

#include "game/profile/UserInfo.h"

class ActivityView {
public:
    virtual ~ActivityView() = default;

    virtual void addNotice(const UserInfo::PrizeInfo& entry) = 0;
    virtual void addActivity(const UserInfo::PrizeInfo& entry) = 0;
    // Marks what the player already took, then reloads both tables.
    virtual void initPrizeList() = 0;
    virtual void reloadTables() = 0;
};
