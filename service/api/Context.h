#pragma once
// What every handler works with: the storage, the PK rooms and the settings.

#include "service/Settings.h"
#include "service/rooms/RoomManager.h"
#include "service/store/Store.h"

namespace svc {

struct Context {
    Store& store;
    RoomManager& rooms;
    const Settings& settings;
};

}  // namespace svc
