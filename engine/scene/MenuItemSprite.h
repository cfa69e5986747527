#pragma once
// A menu item shown by pictures: the normal one, another while selected (finger on it), and
// another while disabled (each falls back to the normal one when not given).

#include "engine/scene/MenuItem.h"

namespace eng {

class MenuItemSprite : public MenuItem {
public:
    static RefPtr<MenuItemSprite> create(const RefPtr<Node>& normal, const RefPtr<Node>& selected,
                                         Callback callback = nullptr);
    static RefPtr<MenuItemSprite> create(const RefPtr<Node>& normal, const RefPtr<Node>& selected,
                                         const RefPtr<Node>& disabled, Callback callback = nullptr);
    bool initWithNormalSprite(const RefPtr<Node>& normal, const RefPtr<Node>& selected,
                              const RefPtr<Node>& disabled, Callback callback);

    void setNormalImage(const RefPtr<Node>& image);
    void setSelectedImage(const RefPtr<Node>& image);
    void setDisabledImage(const RefPtr<Node>& image);
    Node* getNormalImage() const { return normal_.get(); }
    Node* getSelectedImage() const { return selected_.get(); }
    Node* getDisabledImage() const { return disabled_.get(); }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;

private:
    void replaceImage(RefPtr<Node>& slot, const RefPtr<Node>& image);
    void updateImagesVisibility();

    RefPtr<Node> normal_;
    RefPtr<Node> selected_;
    RefPtr<Node> disabled_;
};

}  // namespace eng
