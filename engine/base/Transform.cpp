/*
 * Works out the bounds of a transformed rectangle, the inverse of a transform and a clockwise
 * rotation.
 */
#include "engine/base/Transform.h"

#include <algorithm>
#include <cmath>

namespace eng {

Rect Transform::applyToRect(const Rect& r) const {
    // A rotation can bring any corner to an extreme, so all four are mapped: {0, 0, 2, 1} turned
    // 90 degrees clockwise gives about {0, -2, 1, 2}.
    Vec2 p0 = apply({r.getMinX(), r.getMinY()});
    Vec2 p1 = apply({r.getMaxX(), r.getMinY()});
    Vec2 p2 = apply({r.getMinX(), r.getMaxY()});
    Vec2 p3 = apply({r.getMaxX(), r.getMaxY()});
    float minX = std::min({p0.x, p1.x, p2.x, p3.x}), maxX = std::max({p0.x, p1.x, p2.x, p3.x});
    float minY = std::min({p0.y, p1.y, p2.y, p3.y}), maxY = std::max({p0.y, p1.y, p2.y, p3.y});
    return {minX, minY, maxX - minX, maxY - minY};
}

Transform Transform::getInverse() const {
    float det = determinant();
    if (det == 0.0f) return IDENTITY;
    float inv = 1.0f / det;
    float ia = d * inv, ib = -b * inv, ic = -c * inv, id = a * inv;
    // The new offset undoes the old one after the inverted linear part: scale 2 with tx 6 inverts
    // to scale 0.5 with tx -3.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Transform Transform::rotationClockwise(float degrees) {
    float rad = degreesToRadians(degrees);
    float cs = std::cos(rad), sn = std::sin(rad);
    // Clockwise with y up: (1, 0) goes to (cos, -sin).
    return {cs, -sn, sn, cs, 0, 0};
}

}  // namespace eng
