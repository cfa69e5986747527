// Finding, starting and reading the desktop's file chooser.

#include "game/bridge/FileChooser.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

// POSIX leaves this declaration to the program. posix_spawn passes it on below, so the chooser
// runs with the game's own environment, its display settings included.
extern char** environ;

namespace {

constexpr const char* kPattern = "*.png *.PNG *.jpg *.JPG *.jpeg *.JPEG";

bool isProgram(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link to a program counts. The regular-file test is needed because
    // X_OK also succeeds on a folder that may be entered.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> argumentsFor(const std::string& program, const std::string& title) {
    if (baseName(program) == "kdialog") {
        const char* home = std::getenv("HOME");
        // kdialog takes the start folder and then the filter by position, so some folder must be
        // given even when HOME is unset.
        return {program, "--title", title, "--getopenfilename", home ? home : ".", kPattern};
    }
    return {program, "--file-selection", "--title=" + title, std::string("--file-filter=") + title + " | " + kPattern};
}

}  // namespace

FileChooser::~FileChooser() {
    // Ending the chooser closes its end of the pipe, which lets the reader's loop finish; without
    // the signal, join would wait for the player to close the window. The join itself is required,
    // since destroying a joinable std::thread terminates the program.
    if (isOpen() && pid > 0) kill(pid, SIGTERM);
    if (reader.joinable()) reader.join();
}

std::string FileChooser::findProgram() {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return "";
    // Names are the outer loop, so a zenity in the last folder of PATH still wins over a kdialog
    // in the first.
    for (const char* name : {"zenity", "kdialog"}) {
        std::istringstream folders(path);
        std::string folder;
        while (std::getline(folders, folder, ':')) {
            if (folder.empty()) continue;  // never the current folder
            const std::string candidate = folder + "/" + name;
            if (isProgram(candidate)) return candidate;
        }
    }
    return "";
}

bool FileChooser::open(const std::string& title, Answer answer) {
    if (isOpen()) {
        eng::log("file chooser: one is open already");
        return false;
    }
    if (reader.joinable()) reader.join();  // the last one has answered; its thread is done
    const std::string program = findProgram();
    if (program.empty()) return false;
    int ends[2];
    // Both ends close on exec, while the copy made by adddup2 stays open as the chooser's standard
    // output. Another program started meanwhile cannot inherit the write end and hold back the end
    // of the output.
    if (pipe2(ends, O_CLOEXEC) != 0) {
        eng::log("file chooser: no pipe for %s", program.c_str());
        return false;
    }
    std::vector<std::string> arguments = argumentsFor(program, title);
    std::vector<char*> argv;
    // These pointers reach into the strings of arguments, which must stay unchanged until
    // posix_spawn returns.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    pid_t child = -1;
    const int failed = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The game's own write end has to go, or read would wait forever after the chooser exits.
    close(ends[1]);
    if (failed != 0) {
        close(ends[0]);
        eng::log("file chooser: cannot start %s", program.c_str());
        return false;
    }
    pid = child;
    // Each run gets a new flag, set before the thread starts. It falls only after waitForAnswer
    // has reaped the child and posted any answer.
    running = std::make_shared<std::atomic<bool>>(true);
    reader = std::thread([readEnd = ends[0], child, flag = running, answer = std::move(answer)] {
        waitForAnswer(readEnd, child, answer);
        *flag = false;
    });
    return true;
}

// On the reader thread: the chooser prints the chosen path and exits 0; anything else (cancel,
// an error, a kill) is no answer.
void FileChooser::waitForAnswer(int readEnd, pid_t child, const Answer& answer) {
    std::string output;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(readEnd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        // Reading goes on past the limit without storing, so the chooser cannot block on a full
        // pipe. Output that reaches the limit is refused below.
        if (output.size() < kMaxAnswerBytes) output.append(buffer, static_cast<size_t>(got));
    }
    close(readEnd);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const size_t end = output.find('\n');
    // Without a newline end is npos, and substr takes the whole output.
    const std::string path = output.substr(0, end);
    const bool chosen = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !path.empty() &&
                        output.size() < kMaxAnswerBytes;
    if (chosen) {
        eng::MainThreadQueue::getInstance().post([answer, path] { answer(path); });
    }
}
