// Boost.Asio and Beast are costly to compile and belong to the server's and the test client's
// .cpp files: no header of the service or of its tests includes them, so what includes a
// service header compiles without them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace fs = std::filesystem;

TEST(ServiceHeaders, NoneIncludesAsioOrBeast) {
    const char* source = std::getenv("SNAKE_SOURCE");
    ASSERT_NE(source, nullptr) << "SNAKE_SOURCE names the source root";
    const std::regex heavyInclude(R"(^\s*#\s*include\s*[<"]boost/(asio|beast)[/.>"])");
    for (const char* folder : {"service", "tests/service"}) {
        int headers = 0;
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(source) / folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".hpp")) continue;
            ++headers;
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number)
                EXPECT_FALSE(std::regex_search(line, heavyInclude))
                    << entry.path().string() << ":" << number << ": " << line;
        }
        EXPECT_GT(headers, 0) << "no headers found under " << folder;
    }
}
