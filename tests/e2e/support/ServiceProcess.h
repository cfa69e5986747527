#pragma once
// The real game service for a test: build/snake-service serving on a loopback port of its own
// choosing with its data in a fresh directory.

#include <memory>
#include <string>
#include <vector>

#include "e2e/support/Process.h"

class ServiceProcess {
public:
    explicit ServiceProcess(const std::string& workDir);
    ~ServiceProcess();

    // Port 0 until the service said where it listens.
    int port() const { return port_; }
    std::string hostPort() const { return "127.0.0.1:" + std::to_string(port_); }
    void stop();
    // The operator's account list ("id uid name len breakNum goldNum" rows).
    std::string accountList() const;
    // An operator command on the service's data ("account-add", "--uid", ...): its output.
    std::string command(std::vector<std::string> args) const;

    static std::string program(const char* name);  // SNAKE_BUILD + "/" + name

private:
    std::string dataDir_;
    std::string workDir_;
    std::unique_ptr<Process> process_;
    int port_ = 0;
};
