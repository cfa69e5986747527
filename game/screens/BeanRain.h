#pragma once
// The coloured beans that fall down the login screen and the main menu as decoration: each falls
// to the bottom with a sine ease, fades, and starts again above the top at a new place.

#include <functional>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class BeanRain {
public:
    struct Area {
        float minX, maxX;                // where beans fall
        float startMinY;                 // first placing: from here to the top edge
        float respawnMinY, respawnMaxY;  // later placings, above the top edge
    };

    // Adds count beans to parent at drawing order 1; each calls respawn(bean) when it lands.
    static void add(eng::Node* parent, int count, const Area& area,
                    const std::function<void(eng::Sprite*)>& respawn);
    // A new picture and place above the top, then fade in, fall, fade out, respawn again.
    static void restart(eng::Sprite* bean, const Area& area,
                        const std::function<void(eng::Sprite*)>& respawn);

private:
    static void fall(eng::Sprite* bean, bool fadeIn, const std::function<void(eng::Sprite*)>& respawn);
    static void pickPicture(eng::Sprite* bean);
};
