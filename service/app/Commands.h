#pragma once
// The operator's command line of snake-service: serve (the default), activities, the version
// text and the account list, all on the same data directory.

namespace svc {

int runCommand(int argc, char** argv);

}  // namespace svc
