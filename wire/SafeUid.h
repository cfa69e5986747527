#pragma once
// Account ids end up in file names on both sides ("head/" + uid + ".png", uid + "_enc", zip
// entries), so an id is only accepted when it is one harmless file-name component.

#include <string_view>

namespace wire {

// 1 to 64 characters of A-Z a-z 0-9 '_' '-' (visitor ids and WeChat ids both fit).
bool isSafeUid(std::string_view uid);

}  // namespace wire
