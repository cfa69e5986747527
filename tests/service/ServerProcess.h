#pragma once
// A server program the tests start for themselves (PostgreSQL, Redis) as a child process: its
// output to a log file, ended with the test process by a parent-death signal, stopped with a
// bounded wait.

#include <string>
#include <vector>

namespace testing_service {

struct ServerUser {
    bool change = false;  // run as the user below (the test runs as root)
    unsigned uid = 0, gid = 0;
};

// The child's pid, or -1 when it could not be made.
int spawnServer(const std::vector<std::string>& args, const std::string& log, const ServerUser& user,
                int deathSignal);
// Sends signal and waits up to 30 s for the child to end, then kills it; pid is -1 after.
void stopServer(int& pid, int signal);

}  // namespace testing_service
