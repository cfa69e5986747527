#pragma once
// What the end-to-end tests read back from a game's writable folder: whole files, and the
// visitor row of the local database with its counters unscrambled.

#include <filesystem>
#include <string>

std::string readFile(const std::filesystem::path& path);

struct VisitorRow {
    bool found = false;
    std::string uid, name, bestBreakTime;
    int len = 0, breakNum = 0, bestBreakNum = 0;
};

VisitorRow readVisitor(const std::filesystem::path& writable);
