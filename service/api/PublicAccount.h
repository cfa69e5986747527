#pragma once
// An account as replies show it. Identity card number and legal name are kept for the
// real-name check and never given out: every reply carries the game's "no card" text instead.

#include "service/store/Store.h"
#include "wire/AccountRecord.h"

namespace svc {

inline wire::AccountRecord publicAccount(wire::AccountRecord record) {
    record.cardId = Store::kNoCard;
    record.cardName = Store::kNoCard;
    return record;
}

}  // namespace svc
