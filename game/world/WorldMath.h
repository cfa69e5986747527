#pragma once
// Small geometry shared by the battle: safe normalising, turning a heading, circle-box contact.

#include <cmath>

#include "engine/base/Types.h"

namespace world {

// A zero vector stays zero (a joystick released on its centre stops the snake).
inline eng::Vec2 unit(eng::Vec2 v) {
    float len = std::sqrt(v.x * v.x + v.y * v.y);
    if (len == 0.0f) return eng::Vec2(0.0f, 0.0f);
    return eng::Vec2(v.x / len, v.y / len);
}

// Signed angle from b to a in radians, of the normalised vectors; 0 below float epsilon.
inline float signedAngle(eng::Vec2 a, eng::Vec2 b) {
    eng::Vec2 u = unit(a), w = unit(b);
    float angle = std::atan2(u.x * w.y - u.y * w.x, u.x * w.x + u.y * w.y);
    return std::fabs(angle) < 1.1920929e-7f ? 0.0f : angle;
}

// v turned counter-clockwise by `radians` about the origin.
inline eng::Vec2 rotated(eng::Vec2 v, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return eng::Vec2(v.x * c - v.y * s, v.x * s + v.y * c);
}

inline float distance(eng::Vec2 a, eng::Vec2 b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// True when the circle touches or overlaps the axis-aligned box (touching counts).
inline bool circleHitsRect(eng::Vec2 centre, float radius, const eng::Rect& box) {
    float nx = std::fmax(box.origin.x, std::fmin(centre.x, box.origin.x + box.size.width));
    float ny = std::fmax(box.origin.y, std::fmin(centre.y, box.origin.y + box.size.height));
    float dx = centre.x - nx, dy = centre.y - ny;
    return dx * dx + dy * dy <= radius * radius;
}

// Distance from the nearest edge of the map rectangle (0, 0) to `map` (negative outside).
inline float borderDistance(eng::Vec2 p, eng::Size map) {
    return std::fmin(std::fmin(p.x, map.width - p.x), std::fmin(p.y, map.height - p.y));
}

// How far a point inside the map travels along the unit heading `dir` before it reaches the
// border; infinity for a zero heading.
inline float distanceToBorder(eng::Vec2 p, eng::Vec2 dir, eng::Size map) {
    float t = INFINITY;
    if (dir.x > 0.0f) t = std::fmin(t, (map.width - p.x) / dir.x);
    if (dir.x < 0.0f) t = std::fmin(t, -p.x / dir.x);
    if (dir.y > 0.0f) t = std::fmin(t, (map.height - p.y) / dir.y);
    if (dir.y < 0.0f) t = std::fmin(t, -p.y / dir.y);
    return t;
}

// The heading from p toward the middle of the map (up when p is the middle).
inline eng::Vec2 towardCentre(eng::Vec2 p, eng::Size map) {
    eng::Vec2 d = unit(eng::Vec2(map.width / 2.0f - p.x, map.height / 2.0f - p.y));
    return d.x == 0.0f && d.y == 0.0f ? eng::Vec2(0.0f, 1.0f) : d;
}

}  // namespace world
