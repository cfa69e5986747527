#pragma once
// A child process for the end-to-end tests: started with its arguments, its stdout and stderr
// going to files, ended by its own process id.

#include <string>
#include <vector>

class Process {
public:
    // Starts program with args; output goes to logPath (stdout and stderr together).
    Process(const std::string& program, const std::vector<std::string>& args, const std::string& logPath);
    ~Process();  // ends the process if it still runs

    bool started() const { return pid_ > 0; }
    // Waits for the end; the exit code, or -1 when it was killed or never started.
    int wait();
    // SIGTERM, then waits.
    int stop();
    // SIGKILL, then waits (for a program that may not act on SIGTERM).
    int kill();
    std::string log() const;

    // Runs to the end and returns the exit code; output in logPath.
    static int run(const std::string& program, const std::vector<std::string>& args,
                   const std::string& logPath);

private:
    int pid_ = -1;
    int status_ = -1;
    bool finished_ = false;
    std::string logPath_;
};
