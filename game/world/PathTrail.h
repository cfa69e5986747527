#pragma once
// A segment's share of its snake's path: a small ring of points, newest first. Points move
// from one segment to the next every step, so the ring never allocates once it has grown.

#include <vector>

#include "engine/base/Types.h"

class PathTrail {
public:
    int size() const { return count; }
    bool empty() const { return count == 0; }
    // i = 0 is the newest point, size() - 1 the oldest.
    const eng::Vec2& operator[](int i) const { return ring[(start + i) & mask()]; }
    const eng::Vec2& front() const { return (*this)[0]; }
    const eng::Vec2& back() const { return (*this)[count - 1]; }

    void pushFront(eng::Vec2 p);
    void pushBack(eng::Vec2 p);
    void popBack() {
        if (count > 0) --count;
    }
    void clear() { count = 0; }

private:
    int capacity() const { return static_cast<int>(ring.size()); }
    int mask() const { return capacity() - 1; }  // the capacity is a power of two
    void grow();

    std::vector<eng::Vec2> ring;
    int start = 0;
    int count = 0;
};
