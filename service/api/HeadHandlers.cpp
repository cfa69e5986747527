// Head pictures: one by uid, all of them as a zip, and the upload of one's own.
#include "service/Log.h"
#include "service/api/Handlers.h"
#include "service/api/HeadZip.h"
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
    auto bytes = uid ? ctx.store.head(*uid) : std::nullopt;
    if (!bytes) return Reply::none(404);
    Reply reply = Reply::bytes(std::move(*bytes), "image/png");
    // The game takes the owner of the picture from this header: "filename=" uid ".png".
    reply.disposition = "attachment; filename=" + *uid + ".png";
    return reply;
}

Reply getHeadZip(Context& ctx, const FormBody&) {
    auto heads = ctx.store.heads();
    if (heads.empty()) return Reply::none();
    auto zip = zipHeads(heads);
    if (!zip) return Reply::none(500);
    Reply reply = Reply::bytes(std::move(*zip), "application/zip");
    reply.disposition = "attachment; filename=allhead.zip";
    return reply;
}

Reply uploadHead(Context& ctx, const Multipart& body) {
    const auto* method = body.find("method");
    const auto* file = body.find("headData");
    if (!method || method->data != "uploadHead" || !file || file->data.empty()) return Reply::none(400);
    auto uid = uidOfPicture(file->filename);
    if (!uid) return Reply::none(400);
    if (!ctx.store.saveHead(*uid, std::string(file->data))) {
        logLine("head upload for %s not stored", uid->c_str());
        return Reply::none(500);
    }
    return Reply::text("1");
}

}  // namespace svc
