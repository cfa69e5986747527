#pragma once
// Every connection is a file descriptor, and the common soft limit of 1,024 takes the service
// offline at about a thousand players: at start the soft limit is raised to the hard one.

namespace svc {

// Raises the soft open-file limit to the hard limit; the soft limit in force afterwards.
long long raiseOpenFileLimit();

}  // namespace svc
