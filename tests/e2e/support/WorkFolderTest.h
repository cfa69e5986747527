#pragma once
// A fixture for runs of the built game: it needs the build and asset folders, and gives each
// test a fresh folder of its own that is kept only when the test fails (to look at afterwards).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class WorkFolderTest : public ::testing::Test {
protected:
    explicit WorkFolderTest(std::string folderPrefix) : prefix(std::move(folderPrefix)) {}

    void SetUp() override {
        ASSERT_TRUE(std::getenv("SNAKE_BUILD") && std::getenv("SNAKE_ASSETS"));
        work = std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()));
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work);
    }
    void TearDown() override {
        if (!HasFailure()) std::filesystem::remove_all(work);
    }

    std::filesystem::path work;

private:
    std::string prefix;
};
