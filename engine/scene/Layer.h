#pragma once
// A full-screen container (the design area's size, anchored bottom-left) that groups a screen's
// or a panel's nodes.

#include "engine/scene/Node.h"

namespace eng {

class Layer : public Node {
public:
    static RefPtr<Layer> create();
    bool init() override;

protected:
    Layer() = default;
};

}  // namespace eng
