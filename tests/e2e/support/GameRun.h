#pragma once
// One headless run of build/snake for the flow tests: a script of taps, state dumps every few
// frames, captures, a writable directory that later runs of the same test reuse.

#include <rapidjson/document.h>

#include <string>
#include <vector>

class GameRun {
public:
    GameRun(std::string workDir, std::string writableDir);

    // Script lines, "FRAME down|move|up ID X Y" and so on.
    void tap(long frame, float x, float y);  // down, and up two frames later
    void hold(long frame, float x, float y, float toX, float toY);
    void scriptLine(const std::string& line) { script_.push_back(line); }
    void capture(long frame, const std::string& name);

    // Runs to lastFrame with a dump every `step` frames; --service when hostPort is not empty.
    // The exit code.
    int run(long lastFrame, long step, const std::string& hostPort);

    // The dump of that frame (null document when missing).
    rapidjson::Document dump(long frame) const;
    // The running scene's class in each dump; "" when the dump is missing.
    std::string sceneAt(long frame) const;
    // First dumped frame at or after `from` whose scene is of that class; -1 if none.
    long firstFrameOf(const std::string& sceneClass, long from = 0) const;
    // Whether a node of that class is anywhere in the scene of that frame.
    bool hasNode(long frame, const std::string& nodeClass) const;
    // The texts and sprite-frame names of the first node of that class and everything it
    // holds, in tree order; empty when no such node is in the scene.
    std::vector<std::string> contentsOf(long frame, const std::string& nodeClass) const;
    std::string log() const;
    std::string capturePath(const std::string& name) const { return workDir_ + "/" + name + ".png"; }
    long step() const { return step_; }
    long lastFrame() const { return lastFrame_; }

private:
    std::string workDir_;
    std::string writableDir_;
    std::vector<std::string> script_;
    std::vector<std::string> captures_;
    long step_ = 10;
    long lastFrame_ = 0;
};
