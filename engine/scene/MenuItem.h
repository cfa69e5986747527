#pragma once
// A touchable item of a Menu: the menu selects it while a finger is on it and activates it
// (calls the callback with the item) when the finger lifts on it. Subclasses show the states.

#include <functional>

#include "engine/scene/Node.h"

namespace eng {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static RefPtr<MenuItem> create(Callback callback = nullptr);
    bool init() override;
    bool initWithCallback(Callback callback);

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // Calls the callback if enabled.
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    // The touchable area in the parent's (the menu's) space.
    virtual Rect rect() const { return getBoundingBox(); }

protected:
    MenuItem() = default;

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace eng
