#pragma once
// The battle records' saving, off the frame that finishes the battle: the database write runs at
// the start of the next frame and the account's copy to the service (read back, encrypted,
// requested) the frame after, so the result panel opens at once. flush() does whatever still
// waits right away, the write always before the request: the game calls it when it closes or
// goes to the background, so a save asked for just before is never lost.

#include <functional>
#include <vector>

class RecordSaver {
public:
    static RecordSaver& getInstance();

    // write runs with the database open; the account is mirrored to the service once after it.
    void saveLater(std::function<void()> write);
    void flush();
    bool isPending() const { return !writes_.empty() || mirrorPending_; }

private:
    RecordSaver() = default;
    void writeNow();
    void mirrorNow();
    void postStep();

    std::vector<std::function<void()>> writes_;
    bool mirrorPending_ = false;
    bool stepPosted_ = false;
};
