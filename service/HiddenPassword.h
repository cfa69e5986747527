#pragma once
// A server address as logs and errors may show it: any password in it replaced by "***"
// (scheme://user:password@host..., and password=... in the query part).

#include <string>

namespace svc {

std::string withPasswordHidden(const std::string& uri);

}  // namespace svc
