#pragma once
// What the dialogs opened over the main menu share: the panel grows in from a tenth of its size
// and shrinks back before its layer goes, and the menu under it stays locked while it is up.

#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {
class Node;
}
class MyButton;
class MyDialogBox;

class PopUp {
public:
    static constexpr float kMoveSeconds = 0.3f;
    static constexpr float kSmallScale = 0.1f;

    // Scale 0.1, then 1 in 0.3 s with back-out easing.
    static void moveIn(eng::Node* panel);
    // Scale 0.1 in 0.3 s with back-in easing, then layer leaves its parent. A second call while
    // the panel shrinks does nothing (it would remove the layer twice).
    static void moveOut(eng::Node* panel, eng::Node* layer);
    // A picture button that plays the click, then runs action.
    static eng::RefPtr<MyButton> clickButton(const char* frame, std::function<void()> action);
    // The large panel of the help and share screens on layer: the backdrop, a 1720 x 770 box
    // captioned with text titleText, its inner frame (frameWidth x 660) and the "exit01.png"
    // close button at closeAt. Null when the box's pictures are missing.
    static MyDialogBox* addLargePanel(eng::Node* layer, int titleText, float frameWidth, eng::Vec2 closeAt,
                                      std::function<void()> onClose);
    // Locks (or unlocks) the main menu's buttons and head picture when parent is the main menu.
    static void lockMenu(eng::Node* parent, bool locked);
};
