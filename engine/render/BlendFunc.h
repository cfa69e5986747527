#pragma once
// How a drawn picture combines with what is already on screen. Only the modes that both the
// GPU and the software renderer of SDL know.

namespace eng {

struct BlendFunc {
    enum class Mode { NORMAL, ADDITIVE, MULTIPLY, DISABLE };
    Mode mode = Mode::NORMAL;

    constexpr bool operator==(const BlendFunc& o) const { return mode == o.mode; }
    constexpr bool operator!=(const BlendFunc& o) const { return mode != o.mode; }

    static const BlendFunc ALPHA_NON_PREMULTIPLIED;  // straight alpha, the default
    static const BlendFunc ADDITIVE;                 // glows
    static const BlendFunc MULTIPLY;
    static const BlendFunc DISABLE;  // copies source pixels, alpha included
};

inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{Mode::NORMAL};
inline constexpr BlendFunc BlendFunc::ADDITIVE{Mode::ADDITIVE};
inline constexpr BlendFunc BlendFunc::MULTIPLY{Mode::MULTIPLY};
inline constexpr BlendFunc BlendFunc::DISABLE{Mode::DISABLE};

}  // namespace eng
