#pragma once
// The desktop's own file chooser (zenity, else kdialog), run as a separate program so the game's
// frames go on while the player looks for a file. Started without a shell, its arguments as a
// list; the chosen path comes back on the engine's main thread.

#include <sys/types.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class FileChooser {
public:
    using Answer = std::function<void(const std::string& path)>;

    FileChooser() = default;
    // A chooser still open is ended.
    ~FileChooser();
    FileChooser(const FileChooser&) = delete;
    FileChooser& operator=(const FileChooser&) = delete;

    // The full path of the first of zenity and kdialog found on PATH; "" when neither is there.
    static std::string findProgram();

    // Starts the chooser for a PNG or JPEG picture. answer runs on the main thread with the chosen
    // path; a cancelled chooser never answers. False when no chooser is installed, one is open
    // already, or it cannot be started.
    bool open(const std::string& title, Answer answer);
    bool isOpen() const { return running && *running; }

    // Longest answer read from the chooser (a path), in bytes.
    static constexpr size_t kMaxAnswerBytes = 16 * 1024;

private:
    static void waitForAnswer(int readEnd, pid_t child, const Answer& answer);

    pid_t pid = -1;
    std::shared_ptr<std::atomic<bool>> running;
    std::thread reader;
};
