/*
 * Drives one headless game process and answers questions about it from the files it leaves. Taps,
 * holds and captures only queue text; run writes the script, turns the captures into arguments and
 * blocks until the game has ended. Each query then rereads and parses the dumps it needs, so
 * queries belong after run and see just the dumped frames.
 */
#include "e2e/support/GameRun.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/support/Process.h"
#include "e2e/support/ServiceProcess.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Searches depth first, a node before its children. The returned pointer leads into the caller's
// document and is valid only as long as that lives.
const rapidjson::Value* findNode(const rapidjson::Value& node, const std::string& name) {
    if (!node.IsObject()) return nullptr;
    auto cls = node.FindMember("class");
    if (cls != node.MemberEnd() && cls->value.IsString() && name == cls->value.GetString()) return &node;
    auto children = node.FindMember("children");
    if (children == node.MemberEnd() || !children->value.IsArray()) return nullptr;
    for (const auto& child : children->value.GetArray()) {
        if (const rapidjson::Value* found = findNode(child, name)) return found;
    }
    return nullptr;
}

void collectContents(const rapidjson::Value& node, std::vector<std::string>& out) {
    if (!node.IsObject()) return;
    // A node's own text comes before its frame name, and both before its children. Repeats are
    // kept, so a test can count them.
    for (const char* key : {"text", "frame"}) {
        auto member = node.FindMember(key);
        if (member != node.MemberEnd() && member->value.IsString()) out.push_back(member->value.GetString());
    }
    auto children = node.FindMember("children");
    if (children == node.MemberEnd() || !children->value.IsArray()) return;
    for (const auto& child : children->value.GetArray()) collectContents(child, out);
}

}  // namespace

GameRun::GameRun(std::string workDir, std::string writableDir)
    : workDir_(std::move(workDir)), writableDir_(std::move(writableDir)) {
    // Neither folder is emptied, so a second GameRun on the same writableDir finds what the first
    // one stored there.
    std::filesystem::create_directories(workDir_);
    std::filesystem::create_directories(writableDir_);
}

void GameRun::tap(long frame, float x, float y) {
    // tap(200, 650, 241) queues "200 down 1 650.000000 241.000000" and, for the same point, a "202
    // up 1" line.
    script_.push_back(std::to_string(frame) + " down 1 " + std::to_string(x) + " " + std::to_string(y));
    script_.push_back(std::to_string(frame + 2) + " up 1 " + std::to_string(x) + " " + std::to_string(y));
}

void GameRun::hold(long frame, float x, float y, float toX, float toY) {
    // Pointer 2 keeps a hold apart from the taps, which use 1. No up line is queued here; a caller
    // who wants a release adds it with scriptLine.
    script_.push_back(std::to_string(frame) + " down 2 " + std::to_string(x) + " " + std::to_string(y));
    script_.push_back(std::to_string(frame + 1) + " move 2 " + std::to_string(toX) + " " +
                      std::to_string(toY));
}

void GameRun::capture(long frame, const std::string& name) {
    captures_.push_back(std::to_string(frame) + ":" + capturePath(name));
}

int GameRun::run(long lastFrame, long step, const std::string& hostPort) {
    step_ = step;
    lastFrame_ = lastFrame;
    const std::string scriptPath = workDir_ + "/script.txt";
    {
        // The inner scope closes the file, and so flushes it, before the game is started with its
        // path.
        std::ofstream script(scriptPath);
        for (const auto& line : script_) script << line << "\n";
    }
    const char* assets = std::getenv("SNAKE_ASSETS");
    std::vector<std::string> args = {"--headless", "--frames",   std::to_string(lastFrame),
                                     "--clock",    "1766491200", "--writable",
                                     writableDir_, "--script",   scriptPath};
    if (assets) {
        args.push_back("--assets");
        args.push_back(assets);
    }
    if (!hostPort.empty()) {
        args.push_back("--service");
        args.push_back(hostPort);
    }
    // Step must be above 0 or the loop does not end. With step 10 and lastFrame 960 the dumps are
    // 10, 20 and so on up to 960; frame 0 has none.
    for (long frame = step; frame <= lastFrame; frame += step) {
        args.push_back("--dump");
        args.push_back(std::to_string(frame) + ":" + workDir_ + "/d" + std::to_string(frame) + ".json");
    }
    for (const auto& capture : captures_) {
        args.push_back("--capture");
        args.push_back(capture);
    }
    return Process::run(ServiceProcess::program("snake"), args, workDir_ + "/game.log");
}

rapidjson::Document GameRun::dump(long frame) const {
    rapidjson::Document document;
    document.Parse(readFile(workDir_ + "/d" + std::to_string(frame) + ".json").c_str());
    // A missing file reads as "", which is a parse error too, so both cases end as a null
    // document.
    if (document.HasParseError()) document.SetNull();
    return document;
}

std::string GameRun::sceneAt(long frame) const {
    rapidjson::Document document = dump(frame);
    if (!document.IsObject() || !document.HasMember("scene") || !document["scene"].IsObject()) return "";
    const auto& scene = document["scene"];
    return scene.HasMember("class") && scene["class"].IsString() ? scene["class"].GetString() : "";
}

long GameRun::firstFrameOf(const std::string& sceneClass, long from) const {
    // Walks the frames that run asked for; before run lastFrame_ is 0 and the result is -1.
    for (long frame = step_; frame <= lastFrame_; frame += step_) {
        if (frame >= from && sceneAt(frame) == sceneClass) return frame;
    }
    return -1;
}

bool GameRun::hasNode(long frame, const std::string& nodeClass) const {
    rapidjson::Document document = dump(frame);
    // The order matters: a null document has no members to look up. A frame without a dump also
    // gives false, so a test for absence should name a dumped frame.
    return document.IsObject() && document.HasMember("scene") && findNode(document["scene"], nodeClass);
}

std::vector<std::string> GameRun::contentsOf(long frame, const std::string& nodeClass) const {
    std::vector<std::string> contents;
    rapidjson::Document document = dump(frame);
    if (!document.IsObject() || !document.HasMember("scene")) return contents;
    if (const rapidjson::Value* node = findNode(document["scene"], nodeClass))
        collectContents(*node, contents);
    return contents;
}

std::string GameRun::log() const {
    return readFile(workDir_ + "/game.log");
}
