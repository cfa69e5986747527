#pragma once
// A MenuItemSprite made from picture files or sheet frame names.

#include <string>

#include "engine/scene/MenuItemSprite.h"

namespace eng {

class MenuItemImage : public MenuItemSprite {
public:
    // Null when the normal picture is missing. Frame names of loaded sheets are tried first,
    // then files.
    static RefPtr<MenuItemImage> create(const std::string& normalImage, const std::string& selectedImage,
                                        Callback callback = nullptr);
    static RefPtr<MenuItemImage> create(const std::string& normalImage, const std::string& selectedImage,
                                        const std::string& disabledImage, Callback callback = nullptr);

protected:
    MenuItemImage() = default;
};

}  // namespace eng
