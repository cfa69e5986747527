// Snake: creation and layout, the per-frame move/turn/speed steps, eating, the border and body
// tests, and the player's death (body scattered as food, result panel, removal next tick).

#include "game/world/Snake.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/actions/FadeOut.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "game/common/Global.h"
#include "game/online/NetworkUtil.h"
#include "game/profile/UserInfo.h"
#include "game/world/AI.h"
#include "game/world/BattleSound.h"
#include "game/world/BattleView.h"
#include "game/world/DeathBurst.h"
#include "game/world/EnemySnake.h"
#include "game/world/Food.h"
#include "game/world/GameLayer.h"
#include "game/world/WorldMath.h"

namespace {
constexpr float kInvincibleSeconds = 3.0f;
constexpr float kShieldFadeSeconds = 0.2f;
constexpr float kSpeedUpCostSeconds = 0.5f;  // one point per half second of speeding
constexpr float kNameOffsetY = 100.0f;       // px above the head
constexpr int kNameZ = 1000;                 // the name above every segment of its snake
constexpr int kNameTag = 1;
constexpr float kDeadBodySpread = 30.0f;     // px around the segment
constexpr float kDeadBodyMargin = 50.0f;     // px kept from the border
constexpr float kDeadBodyScale = 0.8f;       // of the dead snake's scale
constexpr float kFramesPerSecond = 60.0f;    // movement is counted in path points a frame
constexpr int kBurstZ = 4;                   // on the map, above food and snakes

Snake::ResultOpener& resultOpener() {
    static Snake::ResultOpener opener;
    return opener;
}

// How far a segment's box can reach from its position, for the body index (1 px of slack).
float segmentExtent(const SnakeNode& node, float scale) {
    // Half the diagonal covers the picture at any rotation about its centre. A 30 by 40 segment at
    // scale 0.8 gives 0.5 * 50 * 0.8 + 1 = 21 px.
    const eng::Size& s = node.getContentSize();
    return 0.5f * std::sqrt(s.width * s.width + s.height * s.height) * scale + 1.0f;
}
}  // namespace

void Snake::setResultOpener(ResultOpener opener) {
    resultOpener() = std::move(opener);
}

// The grid is given raw SnakeNode pointers, so the segments must be out of it before they are
// freed. The grid itself must still exist at this point if the snake has not left it.
Snake::~Snake() {
    leaveBodyIndex();
}

const std::string& Snake::getDisplayName() const {
    static const std::string none;
    return none;
}

// ---- creation and layout

eng::RefPtr<Snake> Snake::create(SnakeType type, int skinId, int length, eng::Vec2 dir, eng::Vec2 pos) {
    eng::RefPtr<Snake> snake(new Snake());
    if (!snake->init(type, skinId, length, dir, pos)) return nullptr;
    return snake;
}

// Heading and head position are set before addName and addHeadAndBodies, which lay out from them,
// and the shield needs the finished segments. A missing picture or a length below 1 leaves bodies
// empty, which makes create answer null.
bool Snake::init(SnakeType snakeType, int skin, int len, eng::Vec2 dir, eng::Vec2 pos) {
    if (!Node::init()) return false;
    type = snakeType;
    skinId = skin;
    length = len;
    nextDir = curDir = world::unit(dir);
    headPos = pos;
    addName();
    addHeadAndBodies();
    if (bodies.empty()) return false;
    addInvincible();
    scheduleOnce([this](float t) { spellInvincible(t); }, kInvincibleSeconds, "spellInvincible");
    setCascadeOpacityEnabled(true);
    return true;
}

void Snake::addName() {
    addNameLabel(UserInfo::getInstance()->name, eng::Color3B::RED);
}

void Snake::addNameLabel(const std::string& text, eng::Color3B colour) {
    auto label = eng::Label::createWithTTF(Global::shortName(text), "fonts/SIMHEI.TTF", 40);
    if (!label) return;
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setColor(colour);
    label->setPosition(headPos + eng::Vec2(0.0f, kNameOffsetY));
    addChild(label, kNameZ, kNameTag);
    nameLabel = label.get();
}

// Lays the trail out as a straight line behind the head. The counter c runs on across segments:
// with initSpeed 4 and 12 points a segment, segment 1 takes offsets 0 to 44 px and segment 2
// starts at 48 px.
void Snake::addHeadAndBodies() {
    const int perSegment = pointsPerSegment();
    int c = 0;
    for (int i = 1; i <= length; ++i) {
        auto node = SnakeNode::create(skinId, i, length);
        if (!node) {
            eng::log("Snake: segment picture %s missing; is game.plist loaded?",
                     SnakeNode::getPath(skinId, i, length).c_str());
            bodies.clear();
            removeAllChildren();
            return;
        }
        addChild(node);
        for (int k = 0; k < perSegment; ++k, ++c) node->trail.pushBack(headPos - curDir * (initSpeed * c));
        node->setPosition(node->trail.front());
        node->setLocalZOrder(-i);
        node->setScale(snakeScale);
        bodies.push_back(node);
    }
    refreshWidth();
}

// Grows the snake by one segment in three steps: fill up the old tail's path, append a hidden
// segment without path, then refit scale and shield to the new length. The next move gives the new
// segment its first point.
void Snake::addBody() {
    if (bodies.empty()) return;
    const int perSegment = pointsPerSegment();
    SnakeNode* tail = bodies.back().get();
    if (skinId == 19) tail->setSpriteFrame("body19_2.png");

    // Continue the tail's line so that it owns a full share of path before the new segment.
    const int n = tail->trail.size();
    // move() passes on one point for each it receives, so a tail extended while short would stay
    // short.
    if (n < perSegment) {
        // The line runs from a reference point through the tail's oldest point: its second-oldest
        // point, or with a single point the oldest of the segment in front, or else the origin.
        eng::Vec2 reference(0.0f, 0.0f);
        const PathTrail* ahead = bodies.size() >= 2 ? &bodies[bodies.size() - 2]->trail : nullptr;
        if (n >= 2)
            reference = tail->trail[n - 2];
        else if (n == 1 && ahead && !ahead->empty())
            reference = ahead->back();
        eng::Vec2 end = n > 0 ? tail->trail.back() : tail->getPosition();
        // Points from the tail toward the head, so subtracting multiples of it extends the path
        // backwards. With 10 of 12 points present, two more are added.
        eng::Vec2 u = world::unit(reference - end);
        for (int k = 1; k <= perSegment - n; ++k) tail->trail.pushBack(end - u * (initSpeed * k));
    }

    // Raised first, since the picture is chosen with the new length; taken back if that picture is
    // missing.
    ++length;
    auto node = SnakeNode::create(skinId, length, length);
    if (!node) {
        --length;
        eng::log("Snake: segment picture %s missing",
                 SnakeNode::getPath(skinId, length + 1, length + 1).c_str());
        return;
    }
    addChild(node, -length);
    node->setScale(snakeScale);
    node->setVisible(false);  // shown once the next move places it on the path
    bodies.push_back(node);
    indexSegment(node.get());

    float s = getSize(length);
    if (std::fabs(snakeScale - s) > 0.00001f) changeSize(s);
    if (invincible) fitInvincibleSprite();
}

// ---- moving and turning

void Snake::move(float /*dt*/) {
    if (bodies.empty()) return;
    const int perSegment = pointsPerSegment();
    const size_t count = bodies.size();
    // Segments added since the last move own no path yet: they wait, hidden, at the origin.
    size_t firstNew = count;
    while (firstNew > 1 && bodies[firstNew - 1]->trail.empty()) --firstNew;
    // The body follows the head's path like a bucket chain: the head gains a point, each segment
    // hands its oldest to the one behind, and the last drops its surplus. Full segments keep their
    // count. At scale 2 this runs twice, so the snake covers two steps in a frame.
    for (int i = 1; i <= curSpeedScale; ++i) {
        // headPos changes after the loop, hence the factor i: the points lie one and two steps
        // ahead of the old head.
        bodies[0]->trail.pushFront(headPos + curDir * (initSpeed * static_cast<float>(i)));
        for (size_t k = 1; k < count; ++k) {
            PathTrail& ahead = bodies[k - 1]->trail;
            if (ahead.empty()) continue;
            bodies[k]->trail.pushFront(ahead.back());
            ahead.popBack();
        }
        PathTrail& last = bodies[count - 1]->trail;
        if (last.size() > perSegment) last.popBack();
    }
    headPos = bodies[0]->trail.front();

    for (size_t k = 0; k < count; ++k) {
        SnakeNode* node = bodies[k].get();
        if (node->trail.empty()) continue;
        eng::Vec2 p = node->getPosition();
        eng::Vec2 q = node->trail.front();
        if (k >= firstNew) {
            // First placement: the step from the origin is no heading; face like the segment ahead.
            node->setRotation(bodies[k - 1]->getRotation());
            // A dead snake's children were hidden by dead(); showing a segment here would bring
            // part of it back.
            node->setVisible(status != STATUS::DEAD);
        } else if (q != p) {  // a snake standing still keeps facing where it went
            float a = std::atan2(q.y - p.y, q.x - p.x);
            // Turns the angle measured from +x into the node's rotation: moving along +x gives 90,
            // along +y gives 0.
            node->setRotation(90.0f - a * 180.0f / static_cast<float>(M_PI));
        }
        node->setPosition(q);
        // The grid must follow each placement, or contact tests would look for the segment where
        // it used to be. indexExtent is one bound for the whole snake, so no square root is taken
        // per segment here.
        if (bodyIndex) bodyIndex->move(node, node->bodyHandle, q, indexExtent);
    }
    if (nameLabel) nameLabel->setPosition(headPos + eng::Vec2(0.0f, kNameOffsetY));
    if (invincible && invincibleSprite) invincibleSprite->setPosition(getInvinciblePos());
}

void Snake::rotate(float dt) {
    if (curDir.x == nextDir.x && curDir.y == nextDir.y) return;
    float a = world::signedAngle(nextDir, curDir);
    float step = dt * rotateSpeed;
    // Within one step of the goal it snaps, which avoids swinging back and forth across it.
    if (std::fabs(a) <= step) {
        curDir = nextDir;
        return;
    }
    // Tries a full step to each side and keeps the heading closer to the goal, so the turn takes
    // the shorter way without relying on the sign of the angle. On a tie c2 wins.
    eng::Vec2 c1 = world::rotated(curDir, step);
    eng::Vec2 c2 = world::rotated(curDir, -step);
    curDir =
        std::fabs(world::signedAngle(c1, nextDir)) < std::fabs(world::signedAngle(c2, nextDir)) ? c1 : c2;
}

// ---- speeding up and its cost

void Snake::checkCanSpeedUp() {
    // The controls come with the battle's view: a world without one has nobody to speed it up.
    BattleView* view = BattleView::current();
    GameLayer* layer = GameLayer::current();
    // With the button up this returns early and leaves the current speed as it is.
    if (!view || !layer || !layer->playerControl || !layer->playerControl->speedUpHeld) return;
    if (canSpeedUp() && curSpeedScale == 1) {
        view->showSpeedUpPressed(true);
        curSpeedScale = 2;
    } else if (!canSpeedUp() && curSpeedScale == 2) {
        view->showSpeedUpPressed(false);
        curSpeedScale = 1;
    }
}

// Speeding costs length: one growth point per half second, and a segment each time the points fall
// below zero. At 0 points the next charge gives -1, the tail goes, and -1 + 10 leaves 9.
void Snake::checkReduceBody(float dt) {
    if (curSpeedScale != 2) return;
    speedUpTimer += dt;
    if (speedUpTimer < kSpeedUpCostSeconds) return;
    speedUpTimer = 0.0f;
    growthPoints -= 1;
    if (type == SnakeType::PLAYER) {
        if (BattleView* view = BattleView::current()) view->setLen(getScore());
    }
    if (growthPoints < 0) {
        removeTail();
        float s = getSize(length);
        if (std::fabs(snakeScale - s) > 0.00001f) changeSize(s);
        growthPoints += 10;
    }
}

void Snake::removeTail() {
    if (bodies.size() <= 1) return;  // the head always stays
    SnakeNode* tail = bodies.back().get();
    // Taken out of the grid while the node and its handle still exist; the bodies entry keeps the
    // node alive past removeChild until pop_back.
    if (bodyIndex) bodyIndex->remove(tail->bodyHandle);
    removeChild(tail);
    bodies.pop_back();
    --length;
    // Skin 19 draws its tail on the last segment: the picture moves forward as addBody moved it back.
    if (skinId == 19 && bodies.size() >= 3)
        bodies.back()->setSpriteFrame(SnakeNode::getPath(skinId, length, length));
    if (invincible) fitInvincibleSprite();  // the shield spans the shorter snake, as it does a longer one
}

float Snake::getSize(int len) {
    if (len <= 10) return 0.7f;
    int k = (len - 10) / 10 + 1;
    float s = static_cast<float>(static_cast<double>(0.7f) * std::pow(1.01, k));
    return s > 0.9f ? 0.9f : s;
}

void Snake::changeSize(float scale) {
    snakeScale = scale;
    for (auto& node : bodies) {
        node->setScale(scale);
        if (bodyIndex)
            bodyIndex->move(node.get(), node->bodyHandle, node->getPosition(), segmentExtent(*node, scale));
        indexExtent = std::max(indexExtent, segmentExtent(*node, scale));
    }
    refreshWidth();
}

void Snake::refreshWidth() {
    if (!bodies.empty()) width = bodies[0]->getContentSize().width * snakeScale;
}

// ---- start-up invincibility

void Snake::addInvincible() {
    auto shield = eng::Sprite::createWithSpriteFrameName("invincible.png");
    if (!shield) return;
    addChild(shield, -100);
    invincibleSprite = shield.get();
    invincibleSprite->setPosition(getInvinciblePos());
    fitInvincibleSprite();
}

void Snake::fitInvincibleSprite() {
    if (!invincibleSprite) return;
    float w = invincibleSprite->getContentSize().width;
    if (w > 0.0f) invincibleSprite->setScale(length * kSegmentSpacing / w);
}

eng::Vec2 Snake::getInvinciblePos() const {
    if (bodies.empty()) return headPos;
    // With 5 segments index 2 is the exact middle. With 4, index 2 is the third, and the true
    // middle lies about half a segment ahead, so the point moves by width / 2 along its heading.
    const SnakeNode& middle = *bodies[std::min<size_t>(length / 2, bodies.size() - 1)];
    eng::Vec2 p = middle.getPosition();
    if (length % 2 == 1) return p;
    // Undoes the conversion in move() to get the heading back from the rotation.
    float a = (90.0f - middle.getRotation()) * static_cast<float>(M_PI) / 180.0f;
    return eng::Vec2(p.x + width / 2.0f * std::cos(a), p.y + width / 2.0f * std::sin(a));
}

void Snake::spellInvincible(float /*dt*/) {
    invincible = false;
    if (!invincibleSprite) return;
    invincibleSprite->stopAllActions();
    invincibleSprite->runAction(
        eng::Sequence::create(eng::FadeOut::create(kShieldFadeSeconds), eng::RemoveSelf::create()));
    // The action removes the sprite by itself, so this plain pointer must not be used afterwards.
    invincibleSprite = nullptr;
}

// Setting the same status again does nothing, so a dead snake does not run dead() twice. dead()
// runs before the field changes, so code called from it still reads the old status.
void Snake::setStatus(STATUS s) {
    if (s == status) return;
    if (s == STATUS::DEAD) dead();
    status = s;
}

// ---- eating

void Snake::checkEatFood() {
    if (status == STATUS::DEAD || bodies.empty()) return;
    GameLayer* layer = GameLayer::current();
    if (!layer) return;
    std::vector<Food*>& hits = layer->foodHits(bodies[0]->getBoundingBox());
    for (Food* food : hits) {
        growthPoints += food->getEatNum();
        if (type == SnakeType::PLAYER) {
            if (BattleView* view = BattleView::current()) view->setLen(getScore());
            BattleSound::eat();
        }
        // Out of the lists at once; the picture is pulled to where the head will be.
        layer->removeFood(food, true);
        const float pullFrames = Food::kPullSeconds * kFramesPerSecond;
        // Aims ahead: the pull lasts pullFrames frames, in each of which the head covers initSpeed
        // * curSpeedScale px, so the picture meets the head if it goes straight on.
        food->pullInto(headPos + curDir * (initSpeed * static_cast<float>(curSpeedScale) * pullFrames));
        // Ten points make a segment and the rest carries over: 8 + 3 = 11 adds one segment and
        // leaves 1.
        if (growthPoints > 9) {
            growthPoints -= 10;
            addBody();
            break;  // the rest wait for the next frame
        }
    }
}

// ---- border and bodies

void Snake::collisionWithWall() {
    // The start-up shield is not tested here, so it gives no protection from the border.
    if (status == STATUS::DEAD || bodies.empty()) return;
    GameLayer* layer = GameLayer::current();
    if (!layer) return;
    eng::Size map = layer->getMapSize();
    eng::Rect box = bodies[0]->getBoundingBox();
    float minX = box.getMinX(), maxX = box.getMaxX(), minY = box.getMinY(), maxY = box.getMaxY();
    const eng::Vec2 corners[4] = {{minX, minY}, {minX, maxY}, {maxX, minY}, {maxX, maxY}};
    for (const eng::Vec2& c : corners) {
        if (c.x < 0.0f || c.y < 0.0f || c.x > map.width || c.y > map.height) {
            setStatus(STATUS::DEAD);
            return;
        }
    }
}

// Tests the segments between head and tail: both ends are skipped, so a snake of two segments or
// fewer cannot be hit. Writing k + 1 < size avoids size() - 1, which would wrap around for an
// empty list.
bool Snake::bodyTouches(const Snake& other, eng::Vec2 centre, float radius) {
    const auto& segs = other.bodies;
    for (size_t k = 1; k + 1 < segs.size(); ++k)
        if (world::circleHitsRect(centre, radius, segs[k]->getBoundingBox())) return true;
    return false;
}

void Snake::collisionWithAI() {
    if (status == STATUS::DEAD || invincible) return;
    GameLayer* layer = GameLayer::current();
    if (!layer || !layer->ai) return;
    Snake* killer = layer->ai->firstBodyHit(this, headPos, width / 2.0f, nullptr);
    if (!killer) return;
    killer->setBreakNum(killer->getBreakNum() + 1);
    killedBy = killer->getDisplayName();
    setStatus(STATUS::DEAD);
}

// Answers true if this snake died on the player's body. Its own status and shield are for the
// caller to check beforehand, as RealSnake does. The kill count is raised first so that the HUD
// shows the new number.
bool Snake::dieOnPlayerBody(GameLayer& layer, float radius) {
    Snake* player = layer.player.get();
    if (!player || player->getStatus() == STATUS::DEAD || !bodyTouches(*player, headPos, radius))
        return false;
    player->setBreakNum(player->getBreakNum() + 1);
    if (BattleView* view = BattleView::current()) {
        view->setBreakNum(player->getBreakNum());
        view->showKill(getDisplayName());
    }
    BattleSound::kill();
    setStatus(STATUS::DEAD);
    return true;
}

void Snake::collisiionWithRealPlayer() {
    if (status == STATUS::DEAD || invincible) return;
    GameLayer* layer = GameLayer::current();
    if (!layer) return;
    for (size_t i = layer->realSnakes.size(); i-- > 0;) {
        Snake* other = layer->realSnakes[i].get();
        if (other == this || other->getStatus() == STATUS::DEAD) continue;
        if (bodyTouches(*other, headPos, width / 2.0f)) {
            other->setBreakNum(other->getBreakNum() + 1);
            killedBy = other->getDisplayName();
            setStatus(STATUS::DEAD);
            return;
        }
    }
}

// ---- death

void Snake::dead() {
    // Hidden, not removed: dropBody still reads the segments' positions, and the snake must
    // outlast this call because setStatus writes to it afterwards.
    for (auto& child : getChildren()) child->setVisible(false);
    dropBody();
    if (type == SnakeType::PLAYER) BattleSound::death();
    scheduleOnce([this](float t) { removeSelf(t); }, 0.0f, "removeSelf");
    if (resultOpener()) resultOpener()(breakNum, getScore());
}

void Snake::dropBody() {
    GameLayer* layer = GameLayer::current();
    if (!layer) return;
    // Leaves the grid first, so a dead body can no longer be hit through it.
    leaveBodyIndex();
    eng::Size map = layer->getMapSize();
    for (auto& node : bodies) {
        char picture[20];
        std::snprintf(picture, sizeof picture, skinId < 10 ? "body0%d_%d.png" : "body%d_%d.png", skinId,
                      node->getDeadId());
        auto food = Food::createWithDeadBody(Food::FoodType::DEAD_BODY, picture, kDeadBodyScale * snakeScale);
        if (!food) continue;
        eng::Vec2 p = node->getPosition();
        // Bounds of the random spot: 30 px around the segment, cut at 50 px from the border. A
        // segment at x = 60 gets 50 to 90 on a wide map.
        float lowX = p.x - kDeadBodySpread < kDeadBodyMargin ? kDeadBodyMargin : p.x - kDeadBodySpread;
        float highX = p.x + kDeadBodySpread > map.width - kDeadBodyMargin ? map.width - kDeadBodyMargin
                                                                          : p.x + kDeadBodySpread;
        float lowY = p.y - kDeadBodySpread < kDeadBodyMargin ? kDeadBodyMargin : p.y - kDeadBodySpread;
        float highY = p.y + kDeadBodySpread > map.height - kDeadBodyMargin ? map.height - kDeadBodyMargin
                                                                           : p.y + kDeadBodySpread;
        float x = Global::randFloat(lowX, highX);
        float y = Global::randFloat(lowY, highY);
        food->setPosition(x, y);
        if (!node->trail.empty()) food->scatterFrom(p);  // a segment not yet placed has no spot
        layer->appendFood(food);
    }
    if (!bodies.empty()) {
        if (auto burst = DeathBurst::create(bodies[0]->getPosition()))
            layer->tiledMap->addChild(burst, kBurstZ);
    }
}

void Snake::removeSelf(float dt) {
    GameLayer* layer = GameLayer::current();
    // Sent while the segments are still there and a tick after setStatus stored DEAD, so the room
    // gets a last state that says so.
    if (UserInfo::getInstance()->playMode == UserInfo::PlayMode::PK) sendInitInfoToServer(dt);
    eng::RefPtr<Snake> keep(this);  // the layer's reference may be the last
    if (layer && layer->player.get() == this) layer->player = nullptr;
    GameLayer::releaseHudPlayer();
    removeFromParent();
}

// ---- PK state

void Snake::sampleState(UserInfo::InitRealSnakeInfo& info) const {
    // Identity comes from the local profile and not from the snake, so this fits the player's own
    // snake alone.
    const UserInfo* profile = UserInfo::getInstance();
    info.uid = profile->uid;
    info.name = profile->name;
    info.roomId = profile->roomId;
    info.playerId = skinId;
    info.curSpeedScale = curSpeedScale;
    info.breakNum = breakNum;
    info.len = static_cast<int>(bodies.size());
    info.snakeScale = snakeScale;
    info.isInvincible = invincible ? 1 : 0;
    info.status = static_cast<int>(status);
    info.dirX = curDir.x;
    info.dirY = curDir.y;
    // Points go out head first, segment after segment, the order in which RealSnake::addBodies
    // deals them out again. Clearing lets a caller reuse the record.
    info.posXList.clear();
    info.posYList.clear();
    for (const auto& node : bodies)
        for (int i = 0; i < node->trail.size(); ++i) {
            // Truncated toward zero, as the integer map pixels of the message.
            info.posXList.push_back(static_cast<int>(node->trail[i].x));
            info.posYList.push_back(static_cast<int>(node->trail[i].y));
        }
    info.updateTime = Global::getCurrentSec();
}

void Snake::sendInitInfoToServer(float /*dt*/) {
    NetworkUtil* net = NetworkUtil::getInstance();
    if (!net) return;
    UserInfo::InitRealSnakeInfo info;
    sampleState(info);
    net->sendInfo(info);
}

// ---- the AI body index

void Snake::joinBodyIndex(SpatialGrid<SnakeNode>* index) {
    // A snake is in one grid at a time, so it leaves the old one first; passing null just leaves.
    leaveBodyIndex();
    bodyIndex = index;
    if (!bodyIndex) return;
    for (auto& node : bodies) indexSegment(node.get());
}

void Snake::leaveBodyIndex() {
    if (!bodyIndex) return;
    for (auto& node : bodies) bodyIndex->remove(node->bodyHandle);
    bodyIndex = nullptr;
}

void Snake::indexSegment(SnakeNode* node) {
    if (bodyIndex)
        bodyIndex->insert(node, node->bodyHandle, node->getPosition(), segmentExtent(*node, snakeScale));
    indexExtent = std::max(indexExtent, segmentExtent(*node, snakeScale));
}
