#pragma once
// What the dialogs opened over the main menu share: the panel grows in from a tenth of its size
// and shrinks back before its layer goes, and the menu under it stays locked while it is up.

namespace eng {
class Node;
}

class PopUp {
public:
    static constexpr float kMoveSeconds = 0.3f;
    static constexpr float kSmallScale = 0.1f;

    // Scale 0.1, then 1 in 0.3 s with back-out easing.
    static void moveIn(eng::Node* panel);
    // Scale 0.1 in 0.3 s with back-in easing, then layer leaves its parent. A second call while
    // the panel shrinks does nothing (it would remove the layer twice).
    static void moveOut(eng::Node* panel, eng::Node* layer);
    // Locks (or unlocks) the main menu's buttons and head picture when parent is the main menu.
    static void lockMenu(eng::Node* parent, bool locked);
};
