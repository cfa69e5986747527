#pragma once
// What every modal layer of the front end shares: the translucent full-screen backdrop, a
// touch listener that claims and swallows every touch, so nothing under it reacts (also where
// the layer covers nothing), pausing the screen below, and the back key.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "game/common/MyDialogBox.h"

namespace eng {
class Node;
}
class MyButton;

class Modal {
public:
    // The stretchable "s0004.png" over the whole window, centred, a child of parent (null when
    // the frame is missing).
    static eng::Node* addBackdrop(eng::Node* parent);
    // The front end's 820 x 460 dialog under an 820 x 65 title bar, centred on the window (its
    // sizes and title font times scale; null when its frames are missing).
    static eng::RefPtr<MyDialogBox> centredDialog(const std::string& title, float scale = 1.0f);
    // With the node's scene-graph priority.
    static void swallowTouches(eng::Node* node);

    // Pauses (with all they hold) the children of parent whose tag is not keepTag and that are
    // not paused yet, and answers them. Resuming exactly these leaves a screen that another
    // modal layer paused asleep until that layer leaves.
    static std::vector<eng::RefPtr<eng::Node>> pauseOthers(eng::Node* parent, int keepTag);
    static void resume(std::vector<eng::RefPtr<eng::Node>>& paused);

    // A picture button alone in a menu at parent's origin, at position in parent's space.
    static MyButton* addPictureButton(eng::Node* parent, const char* frame, eng::Vec2 position,
                                      std::function<void(eng::Ref*)> onClick);

    // The back key (Escape on a desktop) runs close while node is running and not paused. The
    // front-most such node takes the key, so one press closes one screen.
    static void closeOnBackKey(eng::Node* node, std::function<void()> close);
};
