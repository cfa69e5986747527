// The libFuzzer program of one entry function (SNAKE_FUZZ_ENTRY, set by fuzz/CMakeLists.txt).
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string finding = fuzz::SNAKE_FUZZ_ENTRY(data, size);
    if (!finding.empty()) {
        std::fprintf(stderr, "finding: %s\n", finding.c_str());
        std::abort();
    }
    return 0;
}
