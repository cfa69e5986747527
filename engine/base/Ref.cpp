#include "engine/base/Ref.h"

#include <cassert>

namespace eng {
namespace {
int scopeDepth = 0;
// Two lists so that frees caused by a drain (children of a freed node) wait for the next round.
std::vector<Ref*>& pending() {
    static std::vector<Ref*> list;
    return list;
}
std::vector<Ref*>& draining() {
    static std::vector<Ref*> list;
    return list;
}
}  // namespace

void Ref::release() {
    assert(referenceCount_ > 0 && "Ref released more often than retained");
    if (--referenceCount_ > 0) return;
    if (scopeDepth > 0) {
        RefFreeScope::defer(this);
    } else {
        delete this;
    }
}

RefFreeScope::RefFreeScope() {
    ++scopeDepth;
}

RefFreeScope::~RefFreeScope() {
    if (scopeDepth == 1) drain();
    --scopeDepth;
}

size_t RefFreeScope::pendingCount() {
    return pending().size();
}

bool RefFreeScope::isOpen() {
    return scopeDepth > 0;
}

void RefFreeScope::defer(Ref* object) {
    if (object->pendingFree_) return;
    object->pendingFree_ = true;
    pending().push_back(object);
}

void RefFreeScope::drain() {
    // scopeDepth is still 1 here, so destructors that release more objects queue them.
    while (!pending().empty()) {
        draining().swap(pending());
        for (Ref* object : draining()) {
            object->pendingFree_ = false;
            // Retained again since (re-parented in the same frame): it lives on.
            if (object->referenceCount_ == 0) delete object;
        }
        draining().clear();
    }
}

}  // namespace eng
