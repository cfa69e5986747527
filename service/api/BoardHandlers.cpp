// The two leaderboards (by best length and by most kills) and the best player's line.
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "service/api/Handlers.h"
#include "service/api/PublicAccount.h"
#include "service/api/SafeName.h"

namespace svc {
namespace {

std::optional<Store::Board> boardOf(const FormBody& form) {
    auto type = form.get("type");
    if (type == std::optional<std::string_view>("len")) return Store::Board::LEN;
    if (type == std::optional<std::string_view>("breakNum")) return Store::Board::BREAK_NUM;
    return std::nullopt;
}

}  // namespace

Reply userTop(Context& ctx, const FormBody& form) {
    auto board = boardOf(form);
    auto start = form.getInt("startPos");
    if (!board || !start || *start < 0) return Reply::none();
    auto rows = ctx.store.board(*board, *start, ctx.settings.pageSize);
    if (rows.failed()) return storageFailed("userTop");
    if (rows->empty()) return Reply::none();
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const auto& row : *rows) publicAccount(row).write(writer, wire::AccountRecord::Form::BOARD_ROW);
    writer.EndArray();
    return Reply::json(std::string(buffer.GetString(), buffer.GetSize()));
}

Reply userTopPos(Context& ctx, const FormBody& form) {
    auto board = boardOf(form);
    auto uid = form.get("uid");
    if (!board || !uid || !isSafeUid(*uid)) return Reply::none();
    auto place = ctx.store.place(*board, std::string(*uid));
    if (place.failed()) return storageFailed("userTopPos");
    return place.isFound() ? Reply::text(std::to_string(*place)) : Reply::none();
}

Reply topBest(Context& ctx, const FormBody&) {
    auto best = ctx.store.board(Store::Board::LEN, 0, 1);
    if (best.failed()) return storageFailed("topBest");
    if (best->empty()) return Reply::none();
    return Reply::text(best->front().name + ";;;" + std::to_string(best->front().len));
}

}  // namespace svc
