#pragma once
// The root of what is on screen: a node as big as the design area (1920 x 1080), anchored at
// its bottom-left corner. The Director runs one scene at a time.

#include "engine/scene/Node.h"

namespace eng {

class Scene : public Node {
public:
    static RefPtr<Scene> create();
    bool init() override;

protected:
    Scene() = default;
};

}  // namespace eng
