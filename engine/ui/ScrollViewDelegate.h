#pragma once
// Told when a ScrollView's content moves (dragging, deceleration, bounce, offset changes).

namespace eng {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
};

}  // namespace eng
