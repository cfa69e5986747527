#include "service/api/HeadArchive.h"

#include "service/Log.h"
#include "service/api/HeadZip.h"

namespace svc {

Stored<std::shared_ptr<const std::string>> HeadArchive::get() {
    using Result = Stored<std::shared_ptr<const std::string>>;
    std::lock_guard<std::mutex> guard(building);
    // Read before the heads: a head stored during the build leaves this archive stale.
    auto wanted = store.headsRevision();
    if (wanted.failed()) return Result::failure();
    if (builtRevision != *wanted) {
        auto heads = store.heads();
        if (heads.failed()) return Result::failure();
        std::shared_ptr<const std::string> built;
        if (!heads->empty()) {
            auto zip = zipHeads(*heads);
            if (!zip) {
                logError("getHeadZip: the archive of %zu heads could not be written", heads->size());
                return Result::failure();
            }
            built = std::make_shared<const std::string>(std::move(*zip));
        }
        archive = std::move(built);
        builtRevision = *wanted;
    }
    return archive ? Result::found(archive) : Result::missing();
}

}  // namespace svc
