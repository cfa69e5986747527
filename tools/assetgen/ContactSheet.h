// One picture showing every generated frame with its name, for looking the art over.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/SpriteSheet.h"

namespace assetgen {

class ContactSheet {
public:
    struct Group {
        std::string title;
        const std::vector<Frame>* frames;
    };
    static bool write(const std::vector<Group>& groups, const std::string& path, std::string* error);
};

}  // namespace assetgen
