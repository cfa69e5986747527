#pragma once
// Reads Apple XML property lists (dict, array, string, integer, real, true, false, date, data)
// into eng::Value.

#include <string>

#include "engine/assets/Value.h"

namespace eng {

class PropertyList {
public:
    // The root object of the list; a null Value (and one log line naming `source`) when the text
    // is not a property list.
    static Value parse(const std::string& xmlText, const std::string& source);
};

}  // namespace eng
