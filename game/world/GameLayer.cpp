// GameLayer: building the world (map, player, AI), the camera, the per-frame loop, the live
// ranking, bean placement, and the food list with its grid index.

#include "game/world/GameLayer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Director.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Scene.h"
#include "game/common/Global.h"
#include "game/common/SceneTags.h"
#include "game/online/NetworkUtil.h"
#include "game/online/PkStateReader.h"
#include "game/profile/UserInfo.h"
#include "game/world/BattleView.h"
#include "game/world/BorderGlow.h"
#include "game/world/MapTiles.h"
#include "game/world/SnakeNode.h"
#include "game/world/SpeedTrail.h"
#include "game/world/WorldMath.h"

namespace {
constexpr float kWinWidth = 1920.0f, kWinHeight = 1080.0f;  // design px
constexpr float kSpawnInset = 400.0f;                       // px from the border
constexpr int kPlayerLength = 4;
constexpr int kAreaColumns = 5, kAreaRows = 5;
constexpr int kBeansPerArea = 15;
constexpr float kTopUpSeconds = 10.0f;
constexpr float kFirstTopUpSeconds = 0.02f;
constexpr float kSendSeconds = 0.03f;  // PK state send interval
constexpr float kGridCell = 128.0f;    // px
constexpr int kMapZ = 1, kFoodZ = 2, kSnakeZ = 3, kGlowZ = 4;
// A remote snake is built from its skin's head and first body pictures.
bool hasSkinPictures(const UserInfo::InitRealSnakeInfo& record) {
    auto& frames = eng::SpriteFrameCache::getInstance();
    return frames.getSpriteFrameByName(SnakeNode::getPath(record.playerId, 1, record.len)) &&
           frames.getSpriteFrameByName(SnakeNode::getPath(record.playerId, 2, record.len));
}
}  // namespace

// ---- building

eng::RefPtr<GameLayer> GameLayer::createWithEndless() {
    eng::RefPtr<GameLayer> layer(new GameLayer());
    if (!layer->initWithEndless()) return nullptr;
    return layer;
}

eng::RefPtr<GameLayer> GameLayer::createWithPk() {
    eng::RefPtr<GameLayer> layer(new GameLayer());
    if (!layer->initWithPk()) return nullptr;
    return layer;
}

bool GameLayer::initWithEndless() {
    return initWorld();
}
bool GameLayer::initWithPk() {
    return initWorld();
}

bool GameLayer::initWorld() {
    // The map comes first because the player, the AI and the food are all added to it. Without a
    // map the layer is refused.
    if (!Layer::init()) return false;
    hitScratch.reserve(32);  // per-frame scratch lists: sized once, reused every frame
    chosenScratch.reserve(16);
    Global::setSrand();
    addMap();
    if (!tiledMap) return false;
    addPlayer();
    addAI();
    scheduleUpdate();
    // The first beans appear 0.02 s after the start, then every 10 s the areas are filled up
    // again.
    schedule([this](float dt) { addFood(dt); }, kTopUpSeconds, eng::Scheduler::kRepeatForever,
             kFirstTopUpSeconds, "addFood");
    return true;
}

GameLayer* GameLayer::current() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    // Finds the world through the running scene, so it gives null outside a battle. A layer still
    // being built is not in that scene yet, so code called from initWorld cannot reach it this
    // way.
    return scene ? dynamic_cast<GameLayer*>(scene->getChildByTag(SceneTags::kWorld)) : nullptr;
}

void GameLayer::addMap() {
    auto backdrop = eng::NineSliceSprite::createWithSpriteFrameName("gamebg.png");
    if (backdrop) {
        backdrop->setContentSize(eng::Size(kWinWidth, kWinHeight));
        backdrop->setPosition(kWinWidth / 2, kWinHeight / 2);
        addChild(backdrop);
    }
    auto map = eng::TiledMap::create("map/map.tmx");
    if (!map) {
        eng::log("GameLayer: map/map.tmx missing; the battle needs it");
        return;
    }
    map->setPosition(0.0f, 0.0f);
    addChild(map, kMapZ);
    tiledMap = map.get();
    // Made before any food exists, since appendFood hands this pulse to each bean it adds.
    beanPulse = BeanPulse::create(tiledMap);
    // The map's tiles are opaque: the backdrop shows only beyond its edges.
    if (backdrop) backdrop->setCoveredBy(map.get());
    eng::Size size = getMapSize();
    // As a child of the map the glow scrolls with it, and its z order puts it above the snakes.
    // Without the picture the battle goes on with no glow.
    if (auto glow = BorderGlow::create(size)) tiledMap->addChild(glow, kGlowZ);
    foodGrid.reset(size.width, size.height, kGridCell);
    deadBodyGrid.reset(size.width, size.height, kGridCell);
}

eng::Vec2 GameLayer::randomPosition() {
    eng::Size size = getMapSize();
    float x = Global::randFloat(kSpawnInset, size.width - kSpawnInset);
    float y = Global::randFloat(kSpawnInset, size.height - kSpawnInset);
    return eng::Vec2(x, y);
}

void GameLayer::addPlayer() {
    UserInfo* profile = UserInfo::getInstance();
    int skin = profile->chosenSkin;
    if (skin == 0) {
        // The second owned skin as a rule; with fewer than two the first, or skin 1 with none.
        const auto& owned = profile->ownedPlayers;
        int n = static_cast<int>(owned.size());
        // The upper bound is left out of the draw: with three owned skins the index is 1 or 2,
        // with two it is 1.
        skin = n >= 2 ? owned[Global::randInt(1, n)] : (n == 1 ? owned[0] : 1);
    }
    playerPos = randomPosition();
    // Heading for the middle of the map, so that no start faces a near border.
    eng::Vec2 heading = world::towardCentre(playerPos, getMapSize());
    player = Snake::create(Snake::SnakeType::PLAYER, skin, kPlayerLength, heading, playerPos);
    if (!player) return;
    tiledMap->addChild(player, kSnakeZ);
    // The snake's node sits at the map's origin, so head and body positions are plain map pixels.
    player->setPosition(0.0f, 0.0f);
    if (auto trail = SpeedTrail::create())
        tiledMap->addChild(trail, kSnakeZ);  // over the body it streams from
    // Scrolls the map until the player is at the middle of the window: a start at (1000, 800) puts
    // the map at (960 - 1000, 540 - 800) = (-40, -260).
    tiledMap->setPosition(kWinWidth / 2 - playerPos.x, kWinHeight / 2 - playerPos.y);
}

void GameLayer::addAI() {
    auto manager = AI::create(tiledMap);
    if (!manager) return;
    tiledMap->addChild(manager, kSnakeZ);
    manager->setPosition(0.0f, 0.0f);
    // setUseIndex may have been called before the manager existed, so the current choice is passed
    // on here.
    manager->setUseIndex(useIndex);
    ai = manager.get();
}

eng::Size GameLayer::getMapSize() const {
    return tiledMap ? tiledMap->getContentSize() : eng::Size(0.0f, 0.0f);
}

// ---- the frame

void GameLayer::mapMove(float /*dt*/) {
    // The map moves by the opposite of the head's step since the last call: a head that went 8 px
    // right shifts the map 8 px left, and the player stays at the same place in the window.
    eng::Vec2 d = player->getHeadPos() - playerPos;
    tiledMap->setPosition(tiledMap->getPosition() - d);
    playerPos = player->getHeadPos();
}

void GameLayer::update(float dt) {
    if (player && player->getStatus() != Snake::STATUS::DEAD) {
        // The steps below can end in the player's death and clear the member, so a reference of
        // its own keeps the snake alive to the end of the block.
        eng::RefPtr<Snake> self = player;
        playerSeconds += dt;
        // Runs before the snake moves, so the map and playerPos follow the head's place from the
        // end of the last frame.
        mapMove(dt);
        self->move(dt);
        self->rotate(dt);
        self->checkCanSpeedUp();
        self->checkReduceBody(dt);
        self->checkEatFood();
        self->collisionWithAI();
        self->collisiionWithRealPlayer();
        self->collisionWithWall();
        if (BattleView* view = BattleView::current()) view->setPlayerPos(playerPos);
        if (UserInfo::getInstance()->playMode == UserInfo::PlayMode::PK) {
            sendTimer += dt;
            if (sendTimer >= kSendSeconds) {
                // Cleared even when the send is then skipped, so the next try comes a full
                // interval later. At 60 frames a second two frames make 0.033 s, so a state is due
                // every second frame.
                sendTimer = 0.0f;
                // A slow service must not pile posts up: a due send is skipped while the
                // most allowed are still unanswered.
                NetworkUtil* net = NetworkUtil::getInstance();
                if (net && net->canSendState()) self->sendInitInfoToServer(dt);
            }
        }
    }
    if (ai) {
        ai->aiMoveAndCheck(dt);
        ai->collision();
    }
    for (size_t i = realSnakes.size(); i-- > 0;) {
        // A step below may take more than one snake off the list, which can leave i past its end.
        if (i >= realSnakes.size()) continue;
        // Holds the snake through its steps, since a death in one of them may remove it from
        // realSnakes.
        eng::RefPtr<Snake> remote = realSnakes[i];
        remote->move(dt);
        remote->rotate(dt);
        remote->checkReduceBody(dt);
        remote->collisiionWithRealPlayer();
        remote->collisionWithWall();
        remote->checkEatFood();
    }
    if (UserInfo::getInstance()->playMode == UserInfo::PlayMode::PK) checkDeadUidList(dt);
    updateRanklist();
}

// ---- PK: relayed states, the dead-player list, leaving the room

void GameLayer::receiveInitRealInfo(const UserInfo::InitRealSnakeInfo& record) {
    if (record.uid == UserInfo::getInstance()->uid) return;  // the player's own state echoed
    // States sent before a death can still arrive after it. While the uid is on the dead list they
    // are dropped, so the snake does not come back.
    if (isRealSnakeInDeadUidInfo(record.uid)) return;
    for (size_t i = realSnakes.size(); i-- > 0;)
        if (realSnakes[i]->getUid() == record.uid) {
            // A known snake gets every record, one that reports its death included; the checks
            // below are for building a new snake.
            realSnakes[i]->receiveInitInfo(record);
            return;
        }
    // An unknown snake that is already dead would have nothing to show, so none is built.
    if (record.status == static_cast<int>(Snake::STATUS::DEAD)) return;
    // Positions are read only here, where a snake is built from them.
    const char* problem = PkStateReader::placementProblem(record, getMapSize());
    if (!problem && !hasSkinPictures(record)) problem = "no such skin";
    // A refused record costs only this one snake: it is logged and dropped, and a later good
    // record of the same player can still build it.
    if (problem) {
        eng::log("receiveInfo: state of %s dropped: %s", record.uid.c_str(), problem);
        return;
    }
    auto snake = RealSnake::createWithOld(record);
    if (!snake) return;
    tiledMap->addChild(snake, kSnakeZ);
    snake->setPosition(0.0f, 0.0f);
    realSnakes.push_back(snake);
}

bool GameLayer::isRealSnakeInDeadUidInfo(const std::string& uid) const {
    for (const auto& entry : deadUids)
        if (entry.uid == uid) return true;
    return false;
}

void GameLayer::removeObjFromDeadUidInfoList(const std::string& uid) {
    for (auto it = deadUids.begin(); it != deadUids.end(); ++it)
        if (it->uid == uid) {
            deadUids.erase(it);
            return;
        }
}

void GameLayer::checkDeadUidList(float dt) {
    // Backwards, so that erasing an expired entry leaves the ones still to visit in place.
    for (size_t i = deadUids.size(); i-- > 0;) {
        // Each entry counts down its own time. Once it is erased, states of that uid are accepted
        // again and may build a new snake.
        deadUids[i].time -= dt;
        if (deadUids[i].time <= 0.0f) deadUids.erase(deadUids.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void GameLayer::liftPkOverlay() {
    // The flag makes repeated calls harmless: the overlay is looked up and removed once per
    // loading.
    if (!pkLoading) return;
    pkLoading = false;
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (scene) scene->removeChildByTag(SceneTags::kPkOverlay);
}

void GameLayer::roomEntered() {
    // Sends the first state at once instead of waiting for the timer in update, so the others in
    // the room learn of the player early.
    if (player) player->sendInitInfoToServer(0);
}

bool GameLayer::leaveRoom() {
    if (!player || player->getStatus() == Snake::STATUS::DEAD) return false;
    eng::RefPtr<Snake> self = player;
    // The order matters: the status is set first so that the state sent next reports the death,
    // and the player is taken off only after that send.
    self->forceStatus(Snake::STATUS::DEAD);
    self->sendInitInfoToServer(0.0f);
    takePlayerOff();
    unscheduleUpdate();  // the remote snakes stop with it
    return true;
}

void GameLayer::takePlayerOff() {
    eng::RefPtr<Snake> snake = player;
    // The member and the view's hold on the player are cleared before the node leaves the tree, so
    // nothing reached from the removal finds a player that is half gone. The local reference keeps
    // the snake alive until then.
    player = nullptr;
    releaseHudPlayer();
    if (snake) snake->removeFromParent();
}

void GameLayer::releaseHudPlayer() {
    if (BattleView* view = BattleView::current()) view->releasePlayer();
}

// Rebuilds the whole list each frame in a fixed order: the player, the AI snakes, then the remote
// ones. With the stable sort below, that order decides between equal kill counts, so the player
// stands above an AI snake with as many kills.
void GameLayer::updateRanklist() {
    BattleView* view = BattleView::current();
    if (!view) return;
    // Rows are overwritten in place, so a steady battle allocates nothing here.
    auto& rows = view->rankingRows();
    size_t n = 0;
    auto put = [&](const std::string& name, int kills, bool isPlayer) {
        // Grows the list only when there are more snakes than rows; rows left over from a larger
        // frame are cut off by the resize below.
        if (n == rows.size()) rows.emplace_back();
        BattleView::UserBreakInfo& row = rows[n++];
        if (row.name != name) row.name.assign(name);
        row.breakNum = kills;
        row.isPlayer = isPlayer;
    };
    if (player && player->getStatus() != Snake::STATUS::DEAD)
        put(UserInfo::getInstance()->name, player->getBreakNum(), true);
    if (ai)
        for (auto& snake : ai->enemies) put(snake->getName(), snake->getBreakNum(), false);
    for (auto& remote : realSnakes) put(remote->getDisplayName(), remote->getBreakNum(), false);
    rows.resize(n);

    // Most kills first; equal counts keep their order. Frame to frame the rows are usually in
    // order already, and a sort that changed many counts stays n log n in a crowded world.
    auto moreKills = [](const BattleView::UserBreakInfo& a, const BattleView::UserBreakInfo& b) {
        return a.breakNum > b.breakNum;
    };
    if (!std::is_sorted(rows.begin(), rows.end(), moreKills))
        std::stable_sort(rows.begin(), rows.end(), moreKills);
    view->reloadRanking();
}

// ---- beans

void GameLayer::areaTiles(int& cw, int& ch) const {
    eng::Size tile = tiledMap->getTileSize();
    // An area is one window in whole tiles, rounded down: 64 px tiles give 30 by 16, since 1080 /
    // 64 = 16.875.
    cw = static_cast<int>(kWinWidth / tile.width);
    ch = static_cast<int>(kWinHeight / tile.height);
}

std::vector<int> GameLayer::beansPerArea() const {
    std::vector<int> counts(kAreaColumns * kAreaRows, 0);
    for (auto& food : foods) {
        int area = food->getArea();
        // Pieces of dead snakes keep the area -1 and are not counted, so they do not hold back new
        // beans.
        if (area >= 0 && area < static_cast<int>(counts.size())) ++counts[area];
    }
    return counts;
}

void GameLayer::addFood(float /*dt*/) {
    if (!tiledMap) return;
    std::vector<int> counts = beansPerArea();
    int cw = 0, ch = 0;
    areaTiles(cw, ch);
    for (int i = 0; i < kAreaColumns; ++i)
        for (int j = 0; j < kAreaRows; ++j) {
            // Areas are numbered row by row: column 2 of row 3 is 2 + 5 * 3 = 17. If 11 beans are
            // left there, 4 are added.
            int area = i + kAreaColumns * j;
            int missing = kBeansPerArea - counts[area];
            if (missing > 0) partFood(area, i * cw, (i + 1) * cw, j * ch, (j + 1) * ch, missing);
        }
}

void GameLayer::partFood(int area, int xMin, int xMax, int yMin, int yMax, int count) {
    eng::TileLayer* road = tiledMap->getLayer("road");
    if (!road) {
        eng::log("GameLayer: TMX layer 'road' missing in map/map.tmx; beans need it");
        return;
    }
    eng::Size tiles = tiledMap->getMapSize();
    eng::Size tile = tiledMap->getTileSize();
    // An area with fewer free tiles than asked for gets them all instead of a draw that never ends.
    int freeTiles = 0;
    // Counting stops as soon as enough free tiles are found, so a mostly open area is not scanned
    // to its end.
    for (int ty = yMin; ty < yMax && freeTiles < count; ++ty)
        for (int tx = xMin; tx < xMax && freeTiles < count; ++tx)
            if (world::tileGid(*road, tx, ty) != world::kWallGid) ++freeTiles;
    count = std::min(count, freeTiles);

    auto& chosen = chosenScratch;
    chosen.clear();
    // Draws tiles at random and throws away walls and repeats. The cap on count above guarantees
    // that enough different free tiles exist for the loop to end.
    while (static_cast<int>(chosen.size()) < count) {
        int tx = Global::randInt(xMin, xMax);
        int ty = Global::randInt(yMin, yMax);
        if (world::tileGid(*road, tx, ty) == world::kWallGid) continue;
        if (std::find(chosen.begin(), chosen.end(), std::make_pair(tx, ty)) != chosen.end()) continue;
        chosen.emplace_back(tx, ty);
    }
    for (const auto& [tx, ty] : chosen) {
        auto bean = Food::createWithBean(Food::FoodType::BEAN, area, tx, ty);
        if (!bean) continue;
        // Tile rows count down from the top while y grows upward, so the row is flipped: with 100
        // rows of 64 px, row 0 has its centre at 99 * 64 + 32 = 6368.
        bean->setPosition(tx * tile.width + tile.width / 2,
                          (tiles.height - ty - 1) * tile.height + tile.height / 2);
        appendFood(bean);
    }
}

// ---- the food list and its index

void GameLayer::appendFood(const eng::RefPtr<Food>& food) {
    // The item needs its type, position and radius before this call, because the index stores it
    // by them.
    tiledMap->addChild(food, kFoodZ);
    if (food->getType() == Food::FoodType::BEAN) food->joinPulse(beanPulse);
    food->seq = nextFoodSeq++;
    // Taken before the push, so it is the index the item is about to get. removeFood relies on it
    // to find the item without a search.
    food->listSlot = foods.size();
    foods.push_back(food);
    if (useIndex) indexFood(food.get());
}

void GameLayer::indexFood(Food* food) {
    foodGrid.insert(food, food->foodHandle, food->getPosition(), food->getRadius());
    if (food->getType() == Food::FoodType::DEAD_BODY)
        deadBodyGrid.insert(food, food->deadBodyHandle, food->getPosition(), 0.0f);
}

void GameLayer::removeFood(Food* food, bool keepPicture) {
    const size_t slot = food->listSlot;
    // An item already removed, or one that was never listed, fails this test and the call does
    // nothing, so eating the same item twice in a frame is harmless.
    if (slot >= foods.size() || foods[slot].get() != food) return;
    eng::RefPtr<Food> keep = foods[slot];
    if (slot + 1 != foods.size()) {
        // Fills the gap with the last item instead of shifting the rest: removing slot 2 of 5
        // moves the item from slot 4 to slot 2. The list therefore loses its order of creation,
        // which is why lookups go by seq.
        foods[slot] = std::move(foods.back());
        foods[slot]->listSlot = slot;
    }
    foods.pop_back();
    foodGrid.remove(food->foodHandle);
    deadBodyGrid.remove(food->deadBodyHandle);
    // With keepPicture the node stays on the map although no lookup finds it any more; the caller
    // then has to see to its removal, as pullInto does.
    if (!keepPicture) food->removeFromParent();
}

std::vector<Food*>& GameLayer::foodHits(const eng::Rect& box) {
    // The result is a shared list that the next call overwrites, so a caller must finish with it,
    // or copy it, before asking again.
    hitScratch.clear();
    auto consider = [&](Food* food) {
        if (world::circleHitsRect(food->getPosition(), food->getRadius(), box)) hitScratch.push_back(food);
    };
    if (useIndex) {
        foodGrid.query(box, consider);
    } else {
        for (auto& food : foods) consider(food.get());
    }
    // The grid and the plain list visit items in different orders. Sorting by seq, newest first,
    // makes both give the same answer.
    std::sort(hitScratch.begin(), hitScratch.end(),
              [](const Food* a, const Food* b) { return a->seq > b->seq; });
    return hitScratch;
}

Food* GameLayer::nearestDeadBody(eng::Vec2 from, float range) {
    Food* best = nullptr;
    // Starting at range with a strict comparison leaves out a piece exactly that far away. Of two
    // pieces equally near, the one with the lower seq wins, whatever the order of the visit.
    float bestDistance = range;
    auto consider = [&](Food* food) {
        float d = world::distance(from, food->getPosition());
        if (d < bestDistance || (d == bestDistance && best && food->seq < best->seq)) {
            best = food;
            bestDistance = d;
        }
    };
    if (useIndex) {
        // The square reaches beyond the circle at its corners, up to 1.41 times the range; the
        // distance test in consider drops what lies there.
        deadBodyGrid.query(eng::Rect(from.x - range, from.y - range, 2 * range, 2 * range), consider);
    } else {
        for (auto& food : foods)
            if (food->getType() == Food::FoodType::DEAD_BODY) consider(food.get());
    }
    return best;
}

void GameLayer::setUseIndex(bool on) {
    useIndex = on;
    eng::Size size = getMapSize();
    foodGrid.reset(size.width, size.height, kGridCell);
    deadBodyGrid.reset(size.width, size.height, kGridCell);
    for (auto& food : foods) {
        // The grids were just emptied, so the old handles refer to entries that are gone and must
        // be blank before the item is entered again.
        food->foodHandle = GridHandle();
        food->deadBodyHandle = GridHandle();
        if (on) indexFood(food.get());
    }
    // The AI manager is switched along with the food, so both sides search in the same way.
    if (ai) ai->setUseIndex(on);
}
