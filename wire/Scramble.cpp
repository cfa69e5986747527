#include "wire/Scramble.h"

namespace wire {

std::string scramble(const std::string& text, const std::string& key) {
    if (key.empty()) return text;
    std::string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        char k = key[i % key.size()];
        // Equal characters stay, so the result never holds a zero byte.
        if (out[i] != k) out[i] = static_cast<char>(out[i] ^ k);
    }
    return out;
}

}  // namespace wire
