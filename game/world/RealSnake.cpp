// RealSnake: creation from a relayed state, steering by later states, its contact test against
// the other remote snakes and the player (with kill credit), and its death (no message sent).

#include "game/world/RealSnake.h"

#include "engine/base/Log.h"
#include "game/world/GameLayer.h"
#include "game/world/WorldMath.h"

namespace {
constexpr float kInvincibleSeconds = 3.0f;  // counted from the creation here
constexpr float kDeadBlockSeconds = 5.0f;   // the owner's states are ignored this long
}  // namespace

eng::RefPtr<RealSnake> RealSnake::createWithOld(const UserInfo::InitRealSnakeInfo& record) {
    eng::RefPtr<RealSnake> snake(new RealSnake());
    if (!snake->initWithOld(record)) return nullptr;
    return snake;
}

// Order matters: uid, skin, heading, length and scale must be in place before addBodies, which
// builds from them and leaves bodies empty on failure. The shield comes last because its place and
// size follow from the segments.
bool RealSnake::initWithOld(const UserInfo::InitRealSnakeInfo& record) {
    if (!Node::init()) return false;
    uid = record.uid;
    name = record.name;
    type = SnakeType::REAL;
    skinId = record.playerId;
    nextDir = curDir =
        world::unit(eng::Vec2(static_cast<float>(record.dirX), static_cast<float>(record.dirY)));
    length = record.len;
    breakNum = record.breakNum;
    curSpeedScale = record.curSpeedScale;
    snakeScale = static_cast<float>(record.snakeScale);
    addName();
    addBodies(record.posXList, record.posYList);
    if (bodies.empty()) return false;
    invincible = record.isInvincible == 1;
    // A newcomer whose owner reports no shield gets neither sprite nor timer, so its first contact
    // test can already kill it.
    if (invincible) {
        addInvincible();
        scheduleOnce([this](float t) { spellInvincible(t); }, kInvincibleSeconds, "spellInvincible");
    }
    setCascadeOpacityEnabled(true);
    return true;
}

void RealSnake::addBodies(const std::vector<int>& xs, const std::vector<int>& ys) {
    const int per = pointsPerSegment();
    // Both lists must cover all segments: with 12 points a segment and length 5 that is 60 entries
    // each. Extra entries are ignored; one too few leaves the snake unbuilt, as does a length
    // below 1.
    const size_t needed = static_cast<size_t>(per) * static_cast<size_t>(length > 0 ? length : 0);
    if (length < 1 || xs.size() < needed || ys.size() < needed) {
        eng::log("RealSnake %s: %zu points for %d segments; not built", uid.c_str(), xs.size(), length);
        return;
    }
    headPos = eng::Vec2(static_cast<float>(xs[0]), static_cast<float>(ys[0]));
    bodies.reserve(length);
    size_t k = 0;
    for (int i = 1; i <= length; ++i) {
        auto node = SnakeNode::create(skinId, i, length);
        if (!node) {
            eng::log("RealSnake %s: segment picture %s missing; not built", uid.c_str(),
                     SnakeNode::getPath(skinId, i, length).c_str());
            // Drops the segments already added, so initWithOld sees an empty list and gives up on
            // the whole snake.
            bodies.clear();
            removeAllChildren();
            return;
        }
        addChild(node);
        for (int j = 0; j < per; ++j, ++k)
            node->trail.pushBack(eng::Vec2(static_cast<float>(xs[k]), static_cast<float>(ys[k])));
        node->setPosition(node->trail.front());
        node->setLocalZOrder(-node->getId());
        node->setScale(snakeScale);
        bodies.push_back(node);
    }
    refreshWidth();
}

// Changes nextDir rather than curDir, so the snake turns gradually through rotate(). Position,
// length and kills in the later state are not taken over.
void RealSnake::receiveInitInfo(const UserInfo::InitRealSnakeInfo& record) {
    if (status == STATUS::DEAD) return;
    nextDir = world::unit(eng::Vec2(static_cast<float>(record.dirX), static_cast<float>(record.dirY)));
    curSpeedScale = record.curSpeedScale;
}

void RealSnake::addName() {
    addNameLabel(name, eng::Color3B::RED);
}

void RealSnake::collisiionWithRealPlayer() {
    if (status == STATUS::DEAD || invincible) return;
    GameLayer* layer = GameLayer::current();
    if (!layer) return;
    const float radius = width / 2.0f;
    // The return after setStatus is needed, since dead() erases this snake from the very list
    // being walked.
    for (size_t i = layer->realSnakes.size(); i-- > 0;) {
        RealSnake* other = layer->realSnakes[i].get();
        if (other == this || other->getStatus() == STATUS::DEAD) continue;
        if (bodyTouches(*other, headPos, radius)) {
            other->setBreakNum(other->getBreakNum() + 1);
            setStatus(STATUS::DEAD);
            return;
        }
    }
    // Reached when no remote snake was hit, so one death credits one killer.
    dieOnPlayerBody(*layer, radius);
}

void RealSnake::dead() {
    eng::RefPtr<RealSnake> keep(this);  // the world's list may hold the last reference
    if (GameLayer* layer = GameLayer::current()) {
        auto& list = layer->realSnakes;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == this) {
                list.erase(it);
                break;
            }
        // From here isRealSnakeInDeadUidInfo can match the uid; without the entry, the owner's
        // next state could create the snake anew.
        layer->deadUids.push_back(DeadUidInfo{uid, kDeadBlockSeconds});
    }
    for (auto& child : getChildren()) child->setVisible(false);
    dropBody();
    // Waits a tick, so setStatus can still write to this snake after dead() returns.
    scheduleOnce([this](float t) { removeSelf(t); }, 0.0f, "removeSelf");
}

void RealSnake::removeSelf(float /*dt*/) {
    removeFromParent();
}
