/*
 * Checks an id byte by byte against an allow-list, so a dot, slash, space or non-ASCII byte fails.
 */
#include "wire/SafeUid.h"

namespace wire {

bool isSafeUid(std::string_view uid) {
    if (uid.empty() || uid.size() > 64) return false;
    for (char c : uid) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace wire
