// The account download ("getUserById", encrypted) and the encrypted account upload.
#include "service/Log.h"
#include "service/api/Handlers.h"
#include "service/api/PublicAccount.h"
#include "service/api/SafeName.h"
#include "wire/Des.h"

namespace svc {

Reply getUserById(Context& ctx, const FormBody& form) {
    auto uid = form.get("uid");
    std::string plain = "-1";
    if (uid && isSafeUid(*uid)) {
        auto account = ctx.store.account(std::string(*uid));
        if (account.failed()) return storageFailed("getUserById");
        if (account.isFound()) plain = publicAccount(*account).toJson(wire::AccountRecord::Form::REPLY);
    }
    // The game decrypts every answer to this method, "no such account" included.
    return Reply::bytes(wire::desEncrypt(plain, ctx.settings.desKey), "application/octet-stream");
}

Reply uploadAccount(Context& ctx, const Multipart& body) {
    const auto* file = body.find("encData");
    const std::string suffix = "_enc";
    if (!file || file->filename.size() <= suffix.size() ||
        file->filename.compare(file->filename.size() - suffix.size(), suffix.size(), suffix) != 0)
        return Reply::none(400);
    std::string uid = file->filename.substr(0, file->filename.size() - suffix.size());
    if (!isSafeUid(uid) || file->data.empty() || file->data.size() % 8 != 0) return Reply::none(400);

    // Only a complete, well-typed record replaces a stored account: one holding just a uid would
    // wipe its name, counters and skins. The reason is logged, never the record (it holds the
    // player's identity card).
    std::string why;
    auto record =
        wire::AccountRecord::parseChecked(wire::desDecrypt(std::string(file->data), ctx.settings.desKey),
                                          wire::AccountRecord::Form::UPLOAD, why);
    if (!record) {
        logWarn("account upload for %s refused: %s", uid.c_str(), why.c_str());
        return Reply::none(400);
    }
    // The file is named after the account it carries; a record for someone else is refused.
    if (record->uid != uid) return Reply::none(400);
    if (!ctx.store.saveAccount(*record)) {
        logError("account upload for %s not stored", uid.c_str());
        return storageFailed("uploadUser");
    }
    return Reply::text("1");
}

}  // namespace svc
