/*
 * Does the arithmetic for points, sizes, rectangles and colours on small structs that are copied
 * by value and share no mutable state. Rect combines a Vec2 and a Size and answers edge, hit and
 * overlap questions from them. The colour structs convert into one another, with bytes 0..255
 * standing for floats 0..1. Named constants are declared inside their struct but defined after it,
 * because a type is still incomplete in its own body. Vec2 angles are in radians and
 * counter-clockwise; the functions at the end convert to and from degrees.
 */
#pragma once
// Plain value types of the engine: 2D vectors, sizes, rectangles and colours.

#include <cmath>
#include <cstdint>

namespace eng {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xIn, float yIn) : x(xIn), y(yIn) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    Vec2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
    // Compares exactly, with no tolerance: two results that reach the same point by different
    // arithmetic may differ in the last bit and count as unequal.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only an order is needed: (3, 4) gives 25, to be compared with a
    // squared radius, not with the length 5.
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    constexpr float distanceSquared(const Vec2& o) const { return (*this - o).lengthSquared(); }
    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Positive when o lies counter-clockwise of this vector, as (1, 0) with (0, 1) gives 1; zero
    // when the two are parallel. getAngle(o) takes its sign from this.
    constexpr float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    // Unit vector in the same direction; the zero vector stays zero.
    void normalize() {
        float len = length();
        // Without this test a zero vector would divide 0 by 0 and turn into NaN.
        if (len > 0.0f) {
            x /= len;
            y /= len;
        }
    }
    Vec2 getNormalized() const {
        // Works on a copy, so this vector keeps its length.
        Vec2 v = *this;
        v.normalize();
        return v;
    }
    // Angle to the +x axis in radians, counter-clockwise positive (atan2).
    float getAngle() const { return std::atan2(y, x); }
    // Signed angle in radians from this vector to the other, counter-clockwise positive.
    float getAngle(const Vec2& o) const { return std::atan2(cross(o), dot(o)); }
    // Turned counter-clockwise by the given radians about the origin.
    Vec2 rotateByAngle(float radians) const {
        // A quarter turn takes (1, 0) to about (0, 1). Transform::rotationClockwise turns the
        // opposite way and takes degrees, so an angle passed between the two needs both its sign
        // and its unit changed.
        float c = std::cos(radians), s = std::sin(radians);
        return {x * c - y * s, x * s + y * c};
    }
    // t is not clamped: from x 0 to x 8, t 0.25 gives 2 and t 1.5 overshoots to 12.
    constexpr Vec2 lerp(const Vec2& to, float t) const { return {x + (to.x - x) * t, y + (to.y - y) * t}; }
    // Unit vector at the given angle in radians from +x, counter-clockwise.
    static Vec2 forAngle(float radians) { return {std::cos(radians), std::sin(radians)}; }

    static const Vec2 ZERO;
    static const Vec2 ONE;
    // Anchors are fractions with y growing upwards, so the top ones have y 1 and the bottom ones y
    // 0.
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};

// Lets the factor stand on the left as well, which a member operator cannot do.
inline constexpr Vec2 operator*(float s, const Vec2& v) {
    return v * s;
}

inline constexpr Vec2 Vec2::ZERO{0.0f, 0.0f};
inline constexpr Vec2 Vec2::ONE{1.0f, 1.0f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.0f, 0.0f};
inline constexpr Vec2 Vec2::ANCHOR_TOP_LEFT{0.0f, 1.0f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_RIGHT{1.0f, 0.0f};
inline constexpr Vec2 Vec2::ANCHOR_TOP_RIGHT{1.0f, 1.0f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_LEFT{0.0f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_RIGHT{1.0f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_TOP{0.5f, 1.0f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM{0.5f, 0.0f};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    // Explicit, like the conversion back to Vec2 below, so a point is not silently accepted where
    // a size is expected.
    constexpr explicit Size(const Vec2& v) : width(v.x), height(v.y) {}

    constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    constexpr explicit operator Vec2() const { return {width, height}; }

    static const Size ZERO;
};

inline constexpr Size Size::ZERO{0.0f, 0.0f};

// The origin is the lower-left corner as long as width and height are not negative. The tests
// below count on that: with width -5 the maximum x lies left of the minimum x, and containsPoint
// holds for no point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    constexpr float getMaxY() const { return origin.y + size.height; }

    // Edges included.
    constexpr bool containsPoint(const Vec2& p) const {
        // A point on the edge shared by two adjoining rectangles is inside both, so a hit test
        // over neighbours has to pick one itself.
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Touching edges count as intersecting.
    constexpr bool intersectsRect(const Rect& r) const {
        // Looks for a gap on either axis; without one the rectangles meet. {0, 0, 10, 10} and {10,
        // 0, 5, 5} share x 10, and since 10 < 10 is false they intersect.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    Rect unionWithRect(const Rect& r) const;
    constexpr bool equals(const Rect& r) const { return origin == r.origin && size == r.size; }
    constexpr bool operator==(const Rect& r) const { return equals(r); }
    constexpr bool operator!=(const Rect& r) const { return !equals(r); }

    static const Rect ZERO;
};

inline constexpr Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};

inline Rect Rect::unionWithRect(const Rect& r) const {
    // An empty rectangle still counts with its origin: the union of ZERO and {10, 10, 5, 5} is {0,
    // 0, 15, 15}. To gather bounds, start from the first real rectangle and not from ZERO.
    float minX = std::fmin(getMinX(), r.getMinX()), minY = std::fmin(getMinY(), r.getMinY());
    float maxX = std::fmax(getMaxX(), r.getMaxX()), maxY = std::fmax(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

// Declared ahead because the constructors of Color3B and Color4B name types that are defined
// further down.
struct Color4B;
struct Color4F;

// Default construction gives white, not black; the other two colour types do the same and are
// fully opaque as well.
struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t rIn, uint8_t gIn, uint8_t bIn) : r(rIn), g(gIn), b(bIn) {}
    // Explicit because the alpha is lost on the way.
    explicit Color3B(const Color4B& c);
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    static const Color3B WHITE;
    static const Color3B BLACK;
    static const Color3B RED;
    static const Color3B GREEN;
    static const Color3B BLUE;
    static const Color3B YELLOW;
    static const Color3B ORANGE;
    static const Color3B MAGENTA;
    static const Color3B GRAY;
};

inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::YELLOW{255, 255, 0};
inline constexpr Color3B Color3B::ORANGE{255, 127, 0};
inline constexpr Color3B Color3B::MAGENTA{255, 0, 255};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};

struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t rIn, uint8_t gIn, uint8_t bIn, uint8_t aIn) : r(rIn), g(gIn), b(bIn), a(aIn) {}
    // Implicit, since nothing is lost: a Color3B can be passed wherever a Color4B is wanted and
    // becomes opaque.
    constexpr Color4B(const Color3B& c, uint8_t aIn = 255) : r(c.r), g(c.g), b(c.b), a(aIn) {}
    explicit Color4B(const Color4F& c);
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }

    static const Color4B WHITE;
    static const Color4B BLACK;
};

inline constexpr Color4B Color4B::WHITE{255, 255, 255, 255};
// Alpha is 255 here too, so this is opaque black and not a transparent colour.
inline constexpr Color4B Color4B::BLACK{0, 0, 0, 255};

// Components in 0..1.
struct Color4F {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color4F() = default;
    constexpr Color4F(float rIn, float gIn, float bIn, float aIn) : r(rIn), g(gIn), b(bIn), a(aIn) {}
    // The alpha argument is already a 0..1 float and is taken as it is, while the byte components
    // are divided by 255.
    constexpr explicit Color4F(const Color3B& c, float aIn = 1.0f)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(aIn) {}
    constexpr explicit Color4F(const Color4B& c)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4F& o) const { return !(*this == o); }
};

// Defined only here because it reads the members of Color4B, which must be complete by then;
// inline lets several source files include the header.
inline Color3B::Color3B(const Color4B& c) : r(c.r), g(c.g), b(c.b) {}

namespace detail {
inline uint8_t unitToByte(float v) {
    // Clamped first, because a value outside 0..255 would wrap when narrowed to a byte: 1.2 would
    // become 306 and end up as 50.
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    // Rounds to the nearest byte where a plain cast would cut off: 0.5 gives 127.5 and so 128.
    // Rounding also brings a byte that was divided by 255 back to itself.
    return static_cast<uint8_t>(std::lround(v * 255.0f));
}
}  // namespace detail

// Out-of-range components are clamped one by one, so an overbright colour such as (2, 1, 0, 1)
// becomes (255, 255, 0, 255) and its hue can shift.
inline Color4B::Color4B(const Color4F& c)
    : r(detail::unitToByte(c.r)),
      g(detail::unitToByte(c.g)),
      b(detail::unitToByte(c.b)),
      a(detail::unitToByte(c.a)) {}

// Degrees <-> radians.
constexpr float kPi = 3.14159265358979323846f;
// For example, 90 degrees give about 1.5708; the sign, and with it the direction of the turn, is
// kept.
constexpr float degreesToRadians(float degrees) {
    return degrees * (kPi / 180.0f);
}
constexpr float radiansToDegrees(float radians) {
    return radians * (180.0f / kPi);
}

}  // namespace eng
