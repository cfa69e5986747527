// Every input of the committed seed corpora (fuzz/corpus/<target>/) replayed through its fuzz
// target's entry function: an input that once found a fault stays a regression test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

// Pairs a corpus directory with its entry function, which returns an empty string when the input
// passes and a finding otherwise.
struct Target {
    const char* corpus;
    std::string (*entry)(const uint8_t*, size_t);
};

// GoogleTest finds this overload by argument type and prints the corpus name instead of the raw
// bytes of the struct.
void PrintTo(const Target& target, std::ostream* out) {
    *out << target.corpus;
}

const Target kTargets[] = {
    {"pk_state", fuzz::pkState},    {"form_body", fuzz::formBody},
    {"multipart", fuzz::multipart}, {"account_record", fuzz::accountRecord},
    {"request", fuzz::request},
};

class CorpusReplay : public testing::TestWithParam<Target> {};

TEST_P(CorpusReplay, EveryInputPasses) {
    const char* source = std::getenv("SNAKE_SOURCE");
    ASSERT_NE(source, nullptr) << "SNAKE_SOURCE names the source tree";
    const fs::path dir = fs::path(source) / "fuzz" / "corpus" / GetParam().corpus;
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(GetParam().entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "")
            << entry.path();
        ++inputs;
    }
    // Without this check a directory with no inputs would pass, since the loop would test nothing.
    EXPECT_GT(inputs, 0) << "empty corpus " << dir;
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusReplay, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<Target>& info) {
                             // Becomes part of the test name, so corpus names must be unique and
                             // use only letters, digits and underscores.
                             return std::string(info.param.corpus);
                         });

}  // namespace
