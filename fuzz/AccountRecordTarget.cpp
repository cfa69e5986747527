// The account upload's record after DES: the strict check, a round trip, and the reply the game
// reads back.
#include "fuzz/FuzzTargets.h"
#include "service/Settings.h"
#include "service/api/PublicAccount.h"
#include "wire/Des.h"
#include "wire/SafeUid.h"

namespace fuzz {

std::string accountRecord(const uint8_t* data, size_t size) {
    using wire::AccountRecord;
    // Built on the first call and kept, so later inputs don't pay for it again.
    static const std::string key = svc::Settings::buildDesKey();
    const std::string plain(reinterpret_cast<const char*>(data), size);
    const std::string cipher = wire::desEncrypt(plain, key);
    // Even an empty plaintext has to give at least one 8-byte block here, so an empty cipher
    // counts as a finding for every input.
    if (cipher.empty() || cipher.size() % 8 != 0) return "encryption gave no whole blocks";
    if (wire::desDecrypt(cipher, key) != plain) return "decryption does not give the plaintext back";

    std::string why;
    auto record =
        AccountRecord::parseChecked(wire::desDecrypt(cipher, key), AccountRecord::Form::UPLOAD, why);
    // A refusal is a good outcome for arbitrary bytes, provided the check filled in a reason.
    if (!record) return why.empty() ? "refused without a reason" : "";
    if (!wire::isSafeUid(record->uid)) return "an unsafe uid passed";
    for (int counter : {record->goldNum, record->len, record->breakNum, record->bestBreakNum})
        if (counter < 0 || counter > AccountRecord::kMaxCounter) return "a counter out of range passed";
    if (record->propList.size() > AccountRecord::kMaxProps) return "too many props passed";

    // Compared as written JSON rather than with the input, whose spacing or member order may
    // differ from what toJson writes.
    auto again = AccountRecord::parseChecked(record->toJson(AccountRecord::Form::UPLOAD),
                                             AccountRecord::Form::UPLOAD, why);
    if (!again || again->toJson(AccountRecord::Form::UPLOAD) != record->toJson(AccountRecord::Form::UPLOAD))
        return "a passed record does not come back the same: " + why;

    // The reply is made from the public copy of the record but must still pass the strict check in
    // its REPLY form.
    auto shown = AccountRecord::parseChecked(svc::publicAccount(*record).toJson(AccountRecord::Form::REPLY),
                                             AccountRecord::Form::REPLY, why);
    if (!shown) return "the reply for a passed record fails the game's check: " + why;
    // Both card fields must read back as the placeholder, whatever the upload held.
    if (shown->cardId != svc::Store::kNoCard || shown->cardName != svc::Store::kNoCard)
        return "the reply shows card data";
    return {};
}

}  // namespace fuzz
