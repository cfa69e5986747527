/*
 * Spawns a child with its output in a log file and collects its exit status once. stop and kill
 * both send a signal and then go through wait, which remembers the result, so later calls return
 * the same code.
 */
#include "e2e/support/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

extern char** environ;

Process::Process(const std::string& program, const std::vector<std::string>& args, const std::string& logPath)
    : logPath_(logPath) {
    std::vector<char*> argv;
    // argv borrows the strings' memory, which outlives the spawn call; the list must end with a
    // null pointer.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the open: stderr becomes a copy of the new stdout, so both share one file
    // position.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
}

Process::~Process() {
    if (started() && !finished_) stop();
}

int Process::wait() {
    if (!started()) return -1;
    if (!finished_) {
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0) {
        }
        // Once collected, the process id may be reused, so this flag keeps stop and kill from
        // signalling it again.
        finished_ = true;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return status_;
}

int Process::stop() {
    if (started() && !finished_) ::kill(pid_, SIGTERM);
    return wait();
}

int Process::kill() {
    if (started() && !finished_) ::kill(pid_, SIGKILL);
    return wait();
}

std::string Process::log() const {
    std::ifstream in(logPath_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int Process::run(const std::string& program, const std::vector<std::string>& args,
                 const std::string& logPath) {
    Process process(program, args, logPath);
    return process.wait();
}
