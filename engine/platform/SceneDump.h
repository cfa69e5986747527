#pragma once
// The headless state dump: one JSON object with the frame number, the running scene's tree
// and the game's own state. Numbers are written with at most three decimals, so the same run
// always gives the same bytes.

#include <functional>
#include <string>

namespace eng {

class Node;

class SceneDump {
public:
    // gameState returns a JSON object text; an empty function (or text that is not JSON) gives
    // "game": null.
    static std::string toJson(long frame, const Node* scene, const std::function<std::string()>& gameState);
};

}  // namespace eng
