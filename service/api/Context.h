#pragma once
// What every handler works with: the storage, the PK rooms, the settings and the heads archive
// (the Api makes that one when none is given).

#include "service/Metrics.h"
#include "service/Settings.h"
#include "service/rooms/Rooms.h"
#include "service/store/Store.h"

namespace svc {

class HeadArchive;

struct Context {
    Store& store;
    Rooms& rooms;
    const Settings& settings;
    HeadArchive* headArchive = nullptr;
    Metrics* metrics = nullptr;  // none: nothing is counted
};

}  // namespace svc
