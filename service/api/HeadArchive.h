#pragma once
// The "getHeadZip" archive, built once per change of the heads and shared, uncopied, by every
// reply that carries it: building it per request held a copy of all heads per request.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "service/store/Store.h"

namespace svc {

class HeadArchive {
public:
    explicit HeadArchive(Store& store) : store(store) {}

    // The archive of every account's head; missing when there are none, failed when the store
    // or the zip writer failed. Concurrent callers wait for one build.
    Stored<std::shared_ptr<const std::string>> get();
    // A head was stored: the next get() builds afresh.
    void headsChanged() { ++generation; }

private:
    Store& store;
    std::atomic<uint64_t> generation{1};
    std::mutex building;
    uint64_t builtGeneration = 0;  // 0: nothing built yet
    std::shared_ptr<const std::string> archive;  // null when there were no heads
};

}  // namespace svc
