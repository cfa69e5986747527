#pragma once
// A 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty). Node-to-parent transforms compose
// as parent * child, so that (parent * child).apply(p) == parent.apply(child.apply(p)).

#include "engine/base/Types.h"

namespace eng {

struct Transform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    constexpr Transform() = default;
    constexpr Transform(float aIn, float bIn, float cIn, float dIn, float txIn, float tyIn)
        : a(aIn), b(bIn), c(cIn), d(dIn), tx(txIn), ty(tyIn) {}

    constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The linear part only (directions, sizes).
    constexpr Vec2 applyToVector(const Vec2& v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // Axis-aligned box around the transformed rectangle.
    Rect applyToRect(const Rect& r) const;

    constexpr Transform operator*(const Transform& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // The identity when this transform is singular (a zero scale).
    Transform getInverse() const;
    constexpr float determinant() const { return a * d - b * c; }
    constexpr bool operator==(const Transform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
    constexpr bool operator!=(const Transform& o) const { return !(*this == o); }

    static constexpr Transform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr Transform scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Positive degrees turn clockwise on screen (y up).
    static Transform rotationClockwise(float degrees);

    static const Transform IDENTITY;
};

inline constexpr Transform Transform::IDENTITY{};

}  // namespace eng
