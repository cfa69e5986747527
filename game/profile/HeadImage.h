#pragma once
// A picture the player picked as the own head, made safe to keep and to send: the file is outside
// input, so it is bounded (20 MB, 8192 px a side, checked in its header before anything is
// decoded), decoded only by SDL_image, cut to its middle square and scaled to the head size, and
// encoded again as a fresh PNG. Whatever the file held besides its pixels is dropped.

#include <cstdint>
#include <string>
#include <vector>

class HeadImage {
public:
    static constexpr uint64_t kMaxFileBytes = 20ull * 1024 * 1024;
    static constexpr int kMaxSide = 8192;   // pixels
    static constexpr int kHeadSide = 315;   // pixels: the largest size a head is shown at

    enum class Refusal { NONE, TOO_LARGE, NOT_A_PICTURE };

    struct Result {
        Refusal refusal = Refusal::NONE;
        std::vector<uint8_t> png;  // kHeadSide x kHeadSide, when refusal is NONE
    };

    // Reads and converts the picture at path; PNG and JPEG files are taken.
    static Result prepare(const std::string& path);
    // The same for bytes already in memory.
    static Result prepareBytes(const std::vector<uint8_t>& bytes);

    // The pixel size a PNG or JPEG header declares; false for anything else or a damaged header.
    static bool readDeclaredSize(const std::vector<uint8_t>& bytes, int& width, int& height, const char*& type);
};
