#include "service/OpenFiles.h"

#include <sys/resource.h>

#include <cerrno>
#include <cstring>

#include "service/Log.h"

namespace svc {

long long raiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        logWarn("open files: cannot read the limit: %s", std::strerror(errno));
        return 1024;
    }
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
        else
            logWarn("open files: cannot raise the limit to %llu: %s", (unsigned long long)limit.rlim_max,
                    std::strerror(errno));
    }
    // RLIM_INFINITY: the kernel's own cap still holds; count it as plenty.
    return limit.rlim_cur == RLIM_INFINITY ? (1LL << 20) : (long long)limit.rlim_cur;
}

}  // namespace svc
