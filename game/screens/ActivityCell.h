#pragma once
// One row of the activity screen: the entry's text on its background and, for an activity, the
// reward button that shows whether the reward was taken.

#include <functional>
#include <string>

#include "engine/ui/TableViewCell.h"

class MyButton;
namespace eng {
class Label;
}

class ActivityCell : public eng::TableViewCell {
public:
    static constexpr int kMenuTag = 7;
    static constexpr int kTextTag = 6;
    static constexpr int kBackgroundTag = 8;
    static constexpr float kActivityTextWidth = 1100;
    static constexpr float kNoticeTextWidth = 1510;
    static constexpr size_t kActivityLines = 2;  // what a 165 px activity row has room for
    // A text is cut to this many characters before it is laid out: cells grow with notices.
    static constexpr size_t kMaxTextChars = 1000;

    // An activity row (with the reward button) or a notice row.
    static eng::RefPtr<ActivityCell> create(bool activity);
    bool init(bool activity);

    // The text laid out as a cell shows it, for sizing a notice row.
    static eng::RefPtr<eng::Label> createText(const std::string& text, float maxWidth);

    // Fills the cell; taken disables the button and shows "taken", otherwise take runs on a tap.
    void setEntry(const eng::Size& size, const std::string& text, bool taken, std::function<void()> take);

    MyButton* getButton() const { return button; }

private:
    bool activity = true;
    MyButton* button = nullptr;
};
