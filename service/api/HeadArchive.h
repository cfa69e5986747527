#pragma once
// The "getHeadZip" archive, built once per change of the heads (the store's heads revision) and
// shared, uncopied, by every reply that carries it: building it per request held a copy of all
// heads per request.

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "service/store/Store.h"

namespace svc {

class HeadArchive {
public:
    explicit HeadArchive(Store& store) : store(store) {}

    // The archive of every account's head; missing when there are none, failed when the store
    // or the zip writer failed. Concurrent callers wait for one build.
    Stored<std::shared_ptr<const std::string>> get();

private:
    Store& store;
    std::mutex building;
    std::optional<long long> builtRevision;      // none: nothing built yet
    std::shared_ptr<const std::string> archive;  // null when there were no heads
};

}  // namespace svc
