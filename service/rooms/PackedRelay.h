#pragma once
// A relay reply gzipped without compressing anything per receiver: the gzip header and the
// start of one deflate block with "[", then the packed states (each its "," and its text; the
// first one's "," gives way to the opening's last bits, a byte made per reply), then "]", the
// end of the stream and the trailer, whose CRC-32 is combined from the states' own. Inflated,
// it is exactly the plain reply "[" + states joined by "," + "]".

#include <memory>
#include <vector>

#include "service/SharedText.h"
#include "service/rooms/PackedState.h"

namespace svc {

// Appends the whole gzip member to out; false (out unchanged) when states is empty or holds a
// state that was never packed.
bool appendPackedRelay(const std::vector<std::shared_ptr<const PackedState>>& states,
                       std::vector<SharedText>& out);

}  // namespace svc
