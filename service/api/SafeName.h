#pragma once
// The service accepts only account ids that are one harmless file-name component; the rule is the
// wire's, shared with the game's account check.

#include "wire/SafeUid.h"

namespace svc {

using wire::isSafeUid;

}  // namespace svc
