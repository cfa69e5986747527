/*
 * Writes the running battle as one JSON object, streaming live values straight into a rapidjson
 * writer. BattleDump::toJson opens the root object and walks the current GameLayer, and the
 * helpers append to the same writer, so the order of calls is the order of the text. writePoint,
 * writePlayer and writeHud each write one value and need a key or an array slot before them;
 * writeLook, writeMotion and writePk write keys and need an open object.
 */
#include "game/world/BattleDump.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "game/online/NetworkUtil.h"
#include "game/profile/UserInfo.h"
#include "game/world/BattleView.h"
#include "game/world/GameLayer.h"

namespace {
using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void writePoint(Writer& w, eng::Vec2 p) {
    w.StartArray();
    w.Double(p.x);
    w.Double(p.y);
    w.EndArray();
}

// The name, skin and length of an AI or remote snake.
void writeLook(Writer& w, const Snake& snake) {
    w.Key("name");
    w.String(snake.getDisplayName().c_str());
    w.Key("skinId");
    w.Int(snake.getSkinId());
    w.Key("length");
    w.Int(snake.getLength());
}

// Where a snake is and goes, its shield, status and kills (the player's and remote snakes' keys).
void writeMotion(Writer& w, const Snake& snake) {
    w.Key("headPos");
    writePoint(w, snake.getHeadPos());
    w.Key("curDir");
    writePoint(w, snake.getCurDir());
    w.Key("curSpeedScale");
    w.Int(snake.getCurSpeedScale());
    w.Key("invincible");
    w.Bool(snake.getInvincible());
    w.Key("status");
    // Goes out as the enumerator's number, so reordering Snake::STATUS changes what readers of the
    // dump see.
    w.Int(static_cast<int>(snake.getStatus()));
    w.Key("breakNum");
    w.Int(snake.getBreakNum());
}

void writePlayer(Writer& w, const Snake* player) {
    if (!player) {
        // The caller has already written the key, so a value must follow; null keeps the object
        // well formed when there is no player.
        w.Null();
        return;
    }
    w.StartObject();
    w.Key("skinId");
    w.Int(player->getSkinId());
    w.Key("length");
    w.Int(player->getLength());
    w.Key("score");
    w.Int(player->getScore());
    w.Key("growthPoints");
    w.Int(player->getGrowthPoints());
    writeMotion(w, *player);
    w.EndObject();
}

void writeHud(Writer& w, BattleView* view) {
    if (!view) {
        w.Null();
        return;
    }
    // One snapshot serves the four values below, and it keeps bestName's text alive while it is
    // written.
    const BattleView::Shown shown = view->shown();
    w.StartObject();
    w.Key("length");
    w.Int(shown.length);
    w.Key("kills");
    w.Int(shown.kills);
    w.Key("bestName");
    w.String(shown.bestName.c_str());
    w.Key("bestValue");
    w.Int(shown.bestValue);
    w.Key("rank");
    w.StartArray();
    for (const auto& row : view->rankingRows()) {
        w.StartObject();
        w.Key("name");
        w.String(row.name.c_str());
        w.Key("breakNum");
        w.Int(row.breakNum);
        w.Key("isPlayer");
        w.Bool(row.isPlayer);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}
// The room, the overlay flag, the remote snakes in list order, the dead-player list, the posts.
void writePk(Writer& w, const GameLayer& world) {
    // These keys land in the root object, not in one of their own, and toJson() writes them in
    // every play mode.
    w.Key("roomId");
    w.String(UserInfo::getInstance()->roomId.c_str());
    w.Key("pkLoading");
    w.Bool(world.pkLoading);
    w.Key("realSnakes");
    w.StartArray();
    for (const auto& snake : world.realSnakes) {
        w.StartObject();
        w.Key("uid");
        w.String(snake->getUid().c_str());
        writeLook(w, *snake);
        writeMotion(w, *snake);
        w.EndObject();
    }
    w.EndArray();
    w.Key("deadUids");
    w.StartArray();
    for (const auto& entry : world.deadUids) {
        w.StartObject();
        w.Key("uid");
        w.String(entry.uid.c_str());
        w.Key("time");
        w.Double(entry.time);
        w.EndObject();
    }
    w.EndArray();
    const NetworkUtil* net = NetworkUtil::getInstance();
    w.Key("statesSent");
    // Without a NetworkUtil instance the count is written as 0, so the key is present either way.
    w.Int(net ? net->getStatesSent() : 0);
}
}  // namespace

std::string BattleDump::toJson() {
    GameLayer* world = GameLayer::current();
    if (!world) return "null";
    rapidjson::StringBuffer out;
    Writer w(out);
    w.StartObject();
    w.Key("playMode");
    w.Int(static_cast<int>(UserInfo::getInstance()->playMode));
    w.Key("player");
    writePlayer(w, world->player.get());
    w.Key("ai");
    w.StartArray();
    // Without an AI node the array is still written, only empty.
    if (world->ai) {
        for (const auto& snake : world->ai->enemies) {
            w.StartObject();
            writeLook(w, *snake);
            w.Key("breakNum");
            w.Int(snake->getBreakNum());
            w.Key("headPos");
            writePoint(w, snake->getHeadPos());
            w.Key("status");
            w.Int(static_cast<int>(snake->getStatus()));
            w.EndObject();
        }
    }
    w.EndArray();
    w.Key("beansPerArea");
    w.StartArray();
    for (int count : world->beansPerArea()) w.Int(count);
    w.EndArray();
    int deadBody = 0;
    // Only DEAD_BODY food counts: with 5 such pieces among 300, the number written is 5.
    for (const auto& food : world->foods)
        if (food->getType() == Food::FoodType::DEAD_BODY) ++deadBody;
    w.Key("deadBodyFood");
    w.Int(deadBody);
    w.Key("hud");
    writeHud(w, BattleView::current());
    writePk(w, *world);
    w.EndObject();
    // GetString() points into the local buffer; turning it into the std::string result copies the
    // text before the buffer goes away.
    return out.GetString();
}
