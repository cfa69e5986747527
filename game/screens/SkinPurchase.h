#pragma once
// Buying a skin with gold once the player confirmed it: the balance and the skin are written to
// the database together first; only a stored purchase reaches the profile, the shop and the
// service.

class SkinPurchase {
public:
    enum class Result { BOUGHT, ALREADY_OWNED, GOLD_SHORT, NOT_SAVED };

    // Takes price gold for skin id. Bought: the shop's gold bar and cards show it and a toast
    // says so. Not saved: a toast says so and nothing changes. Owned or short: nothing changes.
    static Result buy(int skinId, int price);
};
