#pragma once
// Uniform grid over the battle map: buckets of item pointers by cell, so that food and body
// tests look only near the head. It is a candidate filter: callers still run the exact test and
// order the hits as the plain list walk would, so results equal the linear scans.

#include <algorithm>
#include <vector>

#include "engine/base/Types.h"

// Where an item sits in one grid (an item in two grids has two handles).
struct GridHandle {
    int cell = -1;
    int slot = -1;
};

template <class T>
class SpatialGrid {
public:
    // Cells of `cellSize` px over width x height; points outside go to the edge cells.
    void reset(float width, float height, float cellSize) {
        cell = cellSize;
        columns = std::max(1, static_cast<int>(width / cellSize) + 1);
        rows = std::max(1, static_cast<int>(height / cellSize) + 1);
        buckets.assign(static_cast<size_t>(columns) * rows, {});
        // Room for a few items per cell up front: items crossing cells then rarely allocate.
        for (auto& bucket : buckets) bucket.reserve(kReservedPerCell);
        maxExtent = 0.0f;
        count = 0;
    }
    bool ready() const { return !buckets.empty(); }
    int size() const { return count; }

    // extent: how far the item's shape reaches from its position (queries widen by the largest).
    void insert(T* item, GridHandle& handle, eng::Vec2 pos, float extent) {
        maxExtent = std::max(maxExtent, extent);
        put(item, handle, cellOf(pos));
    }
    void remove(GridHandle& handle) {
        if (handle.cell < 0) return;
        auto& bucket = buckets[handle.cell];
        bucket[handle.slot] = bucket.back();
        bucket[handle.slot].handle->slot = handle.slot;
        bucket.pop_back();
        --count;
        handle.cell = handle.slot = -1;
    }
    void move(T* item, GridHandle& handle, eng::Vec2 pos, float extent) {
        maxExtent = std::max(maxExtent, extent);
        int target = cellOf(pos);
        if (target == handle.cell) return;
        remove(handle);
        put(item, handle, target);
    }

    // Calls visit(T*) for every item that may reach into `area` (each item once).
    template <class F>
    void query(const eng::Rect& area, F&& visit) const {
        queryUntil(area, [&](T* item) {
            visit(item);
            return false;
        });
    }
    // The same walk, stopped at the first item for which `visit(T*)` answers true; true if it was.
    template <class F>
    bool queryUntil(const eng::Rect& area, F&& visit) const {
        if (!ready()) return false;
        int c0 = column(area.origin.x - maxExtent), c1 = column(area.origin.x + area.size.width + maxExtent);
        int r0 = row(area.origin.y - maxExtent), r1 = row(area.origin.y + area.size.height + maxExtent);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                for (const Entry& e : buckets[static_cast<size_t>(r) * columns + c])
                    if (visit(e.item)) return true;
        return false;
    }

private:
    static constexpr size_t kReservedPerCell = 8;
    struct Entry {
        T* item;
        GridHandle* handle;
    };
    int clampIndex(float v, int limit) const {
        if (!(v >= 0.0f)) return 0;  // also NaN
        int i = static_cast<int>(v / cell);
        return i >= limit ? limit - 1 : i;
    }
    int column(float x) const { return clampIndex(x, columns); }
    int row(float y) const { return clampIndex(y, rows); }
    int cellOf(eng::Vec2 p) const { return row(p.y) * columns + column(p.x); }
    void put(T* item, GridHandle& handle, int target) {
        auto& bucket = buckets[target];
        handle.cell = target;
        handle.slot = static_cast<int>(bucket.size());
        bucket.push_back(Entry{item, &handle});
        ++count;
    }

    std::vector<std::vector<Entry>> buckets;
    float cell = 1.0f;
    int columns = 0, rows = 0;
    float maxExtent = 0.0f;
    int count = 0;
};
