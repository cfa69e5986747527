#pragma once
// A relay reply gzipped without compressing anything per receiver: the gzip header, then the
// packed pieces of "[" state "," state ... "]" one after another (one deflate stream), then the
// trailer, whose CRC-32 is combined from the pieces' own. Inflated, it is exactly the plain
// reply "[" + states joined by "," + "]".

#include <memory>
#include <vector>

#include "service/http/SharedText.h"
#include "service/rooms/PackedState.h"

namespace svc {

// Appends the whole gzip member to out; false (out unchanged) when states is empty or holds a
// state that was never packed.
bool appendPackedRelay(const std::vector<std::shared_ptr<const PackedState>>& states,
                       std::vector<SharedText>& out);

}  // namespace svc
