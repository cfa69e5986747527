#pragma once
// Moving a service from one store to another (SQLite to PostgreSQL): everything it keeps, into
// a target that holds no accounts yet.

#include <string>

#include "service/store/Store.h"

namespace svc {

// Copies activities, accounts (props, card data and the check verdict included, in the order
// of their ids, so board ties keep their order), heads, prizes and the version text. False with
// what went wrong when a read or a write failed or the target has accounts already; what was
// copied up to then stays.
bool copyStore(Store& from, Store& to, std::string& summary);

}  // namespace svc
