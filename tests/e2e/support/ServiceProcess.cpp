/*
 * Starts the service on port 0, which lets the system pick a free port, and learns the number by
 * polling the log. Operator commands run as separate short processes of the same program on the
 * same data folder.
 */
#include "e2e/support/ServiceProcess.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

ServiceProcess::ServiceProcess(const std::string& workDir)
    : dataDir_(workDir + "/service"), workDir_(workDir) {
    std::filesystem::create_directories(dataDir_);
    process_ = std::make_unique<Process>(
        program("snake-service"),
        std::vector<std::string>{"serve", "--listen", "127.0.0.1:0", "--data", dataDir_},
        workDir + "/service.log");
    // It logs "bound port N" once it accepts connections.
    static const std::regex bound("bound port ([0-9]+)");
    // Up to 500 waits of 20 ms, about 10 seconds; after that port_ stays 0, which callers must
    // check.
    for (int tries = 0; tries < 500 && port_ == 0; ++tries) {
        std::smatch match;
        const std::string log = process_->log();
        if (std::regex_search(log, match, bound)) {
            port_ = std::stoi(match[1]);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

ServiceProcess::~ServiceProcess() {
    stop();
}

void ServiceProcess::stop() {
    // May run again from the destructor after an explicit stop; Process then just returns the
    // recorded status.
    if (process_) process_->stop();
}

std::string ServiceProcess::accountList() const {
    return command({"account-list"});
}

std::string ServiceProcess::command(std::vector<std::string> args) const {
    // Each command overwrites this file, and its stderr lands in the result too.
    const std::string logPath = workDir_ + "/command.txt";
    args.push_back("--data");
    args.push_back(dataDir_);
    Process::run(program("snake-service"), args, logPath);
    std::ifstream in(logPath);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ServiceProcess::program(const char* name) {
    const char* build = std::getenv("SNAKE_BUILD");
    return std::string(build ? build : ".") + "/" + name;
}
