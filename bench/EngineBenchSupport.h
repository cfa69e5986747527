#pragma once
// Shared by the engine benchmarks: an allocation counter (the per-frame path should allocate
// nothing), a backend that visits the scene without rasterising, and a sprite-like node.

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/scene/Backend.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace enginebench {

inline std::atomic<long>& allocationCount() {
    static std::atomic<long> count{0};
    return count;
}

// draw() below never touches the renderer, so any storage stands in for one.
inline eng::Renderer& noRenderer() {
    alignas(16) static unsigned char storage[64];
    return *reinterpret_cast<eng::Renderer*>(storage);
}

// Step 6 without pixels: the visit and every node's draw, as a real frame does them.
class VisitOnlyBackend : public eng::Backend {
public:
    void pollInput(eng::Director&) override {}
    bool shouldRender(eng::Director&) override { return true; }
    void render(eng::Director&, eng::Scene* scene) override {
        if (scene) scene->visit(noRenderer(), eng::Transform::IDENTITY);
    }
};

// What a sprite does per frame short of rasterising: its quad's corners in design space and
// its displayed colour.
class QuadNode : public eng::Node {
public:
    static eng::RefPtr<QuadNode> create() {
        eng::RefPtr<QuadNode> node(new QuadNode());
        node->setContentSize(eng::Size(32, 32));
        node->setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
        return node;
    }
    void draw(eng::Renderer&, const eng::Transform& world) override {
        const eng::Size& s = getContentSize();
        corners[0] = world.apply({0, 0});
        corners[1] = world.apply({s.width, 0});
        corners[2] = world.apply({0, s.height});
        corners[3] = world.apply({s.width, s.height});
        colour = eng::Color4B(getDisplayedColor(), getDisplayedOpacity());
    }
    eng::Vec2 corners[4];
    eng::Color4B colour;
};

}  // namespace enginebench

// Every allocation of the benchmark program is counted. GCC cannot see that these replace the
// global pair and warns about free() on memory from operator new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    enginebench::allocationCount().fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
