#pragma once
// Moving a service from one store to another (SQLite to PostgreSQL): everything it keeps, into
// a target that holds no accounts yet, or into one a copy of the same source left when it failed
// partway (then only what is missing is written).

#include <string>

#include "service/store/Store.h"

namespace svc {

// Copies activities, accounts (props, card data and the check verdict included, in the order
// of their ids, so board ties keep their order), heads, prizes and the version text. False with
// what went wrong when a read or a write failed, when the target holds anything else than a part
// of this copy (nothing is written then), or when it has everything already; what was copied up
// to a failure stays, and running the copy again goes on from there.
bool copyStore(Store& from, Store& to, std::string& summary);

}  // namespace svc
