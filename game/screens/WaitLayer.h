#pragma once
// The waiting overlay of a gold payment, and where the platform's payment result comes back.

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

class WaitLayer : public eng::Layer {
public:
    static eng::RefPtr<WaitLayer> create();
    bool init() override;

    // The token the platform half gets with the payment and hands back with its result.
    int getToken() const { return token; }

    // The payment result: stores the new balance, then tells the player, shows it in an open
    // shop and mirrors the account. A balance that cannot be stored changes nothing.
    static void updateDiamond(int gold);

private:
    int token = 0;
};
