#pragma once
// The phone's back key (Escape on a desktop) closes a screen the way its close button does. The
// listener is bound to the screen's node, so of several open screens the topmost one hears the
// key first, and it keeps the key from those under it.

#include <functional>

namespace eng {
class Node;
}

class BackKey {
public:
    static void closeWith(eng::Node* screen, std::function<void()> close);
};
