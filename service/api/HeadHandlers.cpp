// Head pictures: one by uid, all of them as a zip, and the upload of one's own.
#include "service/Log.h"
#include "service/api/Handlers.h"
#include "service/api/HeadArchive.h"
#include "service/api/SafeName.h"

namespace svc {
namespace {

// "abc.png" -> "abc" when abc is a safe id.
std::optional<std::string> uidOfPicture(std::string_view file) {
    const std::string_view ext = ".png";
    if (file.size() <= ext.size() || file.substr(file.size() - ext.size()) != ext) return std::nullopt;
    file.remove_suffix(ext.size());
    if (!isSafeUid(file)) return std::nullopt;
    return std::string(file);
}

}  // namespace

Reply getHead(Context& ctx, const FormBody& form) {
    auto file = form.get("uid");
    auto uid = file ? uidOfPicture(*file) : std::nullopt;
    if (!uid) return Reply::none(404);
    auto bytes = ctx.store.head(*uid);
    if (bytes.failed()) return storageFailed("getHead");
    if (!bytes.isFound()) return Reply::none(404);
    Reply reply = Reply::bytes(std::move(*bytes), "image/png");
    // The game takes the owner of the picture from this header: "filename=" uid ".png".
    reply.disposition = "attachment; filename=" + *uid + ".png";
    return reply;
}

Reply getHeadZip(Context& ctx, const FormBody&) {
    auto archive = ctx.headArchive->get();
    if (archive.failed()) return storageFailed("getHeadZip");
    if (!archive.isFound()) return Reply::none();
    // The reply shares the cached archive; it goes out as it is (a zip of PNGs gains nothing
    // from gzip).
    Reply reply = Reply::bytes({}, "application/zip");
    reply.pieces.push_back(SharedText::slice(*archive, **archive));
    reply.disposition = "attachment; filename=allhead.zip";
    return reply;
}

Reply uploadHead(Context& ctx, const Multipart& body) {
    const auto* method = body.find("method");
    const auto* file = body.find("headData");
    if (!method || method->data != "uploadHead" || !file || file->data.empty()) return Reply::none(400);
    if (file->data.size() > kHeadLimitBytes) return Reply::none(413);
    auto uid = uidOfPicture(file->filename);
    if (!uid) return Reply::none(400);
    // Heads are kept for accounts only: nobody else's picture is ever asked for.
    auto account = ctx.store.account(*uid);
    if (account.failed()) return storageFailed("uploadHead");
    if (!account.isFound()) return Reply::none(404);
    if (!ctx.store.saveHead(*uid, std::string(file->data))) {
        logError("head upload for %s not stored", uid->c_str());
        return storageFailed("uploadHead");
    }
    return Reply::text("1");
}

}  // namespace svc
