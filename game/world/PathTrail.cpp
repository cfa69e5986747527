/*
 * Adds points at either end of the ring, which doubles from 8 when full so that mask() keeps
 * wrapping correctly.
 */
#include "game/world/PathTrail.h"

void PathTrail::grow() {
    std::vector<eng::Vec2> bigger(ring.empty() ? 8 : ring.size() * 2);
    // Copied newest first, so start can go back to 0.
    for (int i = 0; i < count; ++i) bigger[i] = (*this)[i];
    ring.swap(bigger);
    start = 0;
}

void PathTrail::pushFront(eng::Vec2 p) {
    if (count == capacity()) grow();
    start = (start + capacity() - 1) & mask();
    ring[start] = p;
    ++count;
}

void PathTrail::pushBack(eng::Vec2 p) {
    if (count == capacity()) grow();
    ring[(start + count) & mask()] = p;
    ++count;
}
