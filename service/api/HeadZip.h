#pragma once
// The "getHeadZip" archive: every head picture as a top-level entry uid + ".png", built in
// memory with minizip (stored, not deflated: the pictures are compressed already).

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace svc {

std::optional<std::string> zipHeads(const std::vector<std::pair<std::string, std::string>>& heads);

}  // namespace svc
