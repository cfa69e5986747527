#pragma once
// The short banner over the battle when the player kills a snake ("击杀 name"): it pops in under
// the top counters, stays a moment and fades; a newer kill replaces it.

#include <string>

#include "engine/scene/Node.h"

class KillBanner : public eng::Node {
public:
    static eng::RefPtr<KillBanner> create(const std::string& victim);
    bool init(const std::string& victim);
    using eng::Node::init;

    static constexpr float kSeconds = 1.6f;  // from popping in to gone
};
