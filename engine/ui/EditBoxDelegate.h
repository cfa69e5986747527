#pragma once
// Told what happens in an EditBox while the player types.

#include <string>

namespace eng {

class EditBox;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* box) { (void)box; }
    virtual void editBoxEditingDidEnd(EditBox* box) { (void)box; }
    virtual void editBoxTextChanged(EditBox* box, const std::string& text) {
        (void)box;
        (void)text;
    }
    // The return key was pressed (editing has just ended).
    virtual void editBoxReturn(EditBox* box) = 0;
};

}  // namespace eng
