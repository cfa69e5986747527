// A made-up battle screenshot composed from the generated frames, to judge how the art works
// together (added to the contact sheet).
#pragma once

#include <map>
#include <string>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

class MockScene {
public:
    using FrameLookup = std::map<std::string, const Canvas*>;
    static Canvas battle(const FrameLookup& frames, const Canvas& tiles, int tileW, int tileH);
    // The main menu with the shop's card grid and a dialog over it: panels stretched the way the
    // engine stretches them (caps of a third of each side).
    static Canvas menu(const FrameLookup& frames, const Canvas& tiles, int tileW, int tileH);
    // The skin shop: gold bar, two rows of cards, the close button.
    static Canvas shop(const FrameLookup& frames, const Canvas& tiles, int tileW, int tileH);
};

}  // namespace assetgen
