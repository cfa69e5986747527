#pragma once
// What every modal layer of the front end shares: the translucent full-screen backdrop and a
// touch listener that claims and swallows every touch, so nothing under it reacts (also where
// the layer covers nothing).

namespace eng {
class Node;
}

class Modal {
public:
    // The stretchable "s0004.png" over the whole window, centred, a child of parent.
    static void addBackdrop(eng::Node* parent);
    // With the node's scene-graph priority.
    static void swallowTouches(eng::Node* node);
};
