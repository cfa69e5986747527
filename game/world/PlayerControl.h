#pragma once
// The player's controls as the world reads them every frame. The battle's controls (the HUD's
// speed-up button) write it and the world layer reads it; both hold a reference, so it lives as
// long as the longer-lived of the two, whichever leaves the scene first.

#include "engine/base/Ref.h"

class PlayerControl : public eng::Ref {
public:
    bool speedUpHeld = false;  // the speed-up button is down
};
