#include "platform/render/PhysicsSprite.h"

#include <cmath>
#include <unordered_map>

namespace pf {

namespace {

constexpr float kDegreesPerRadian = 57.29577951308232f;

// Which sprite follows which body. Chipmunk calls a body's position function on
// the stepping thread right after integrating it, before the collision
// callbacks, so the sprite is current wherever the game reads it.
std::unordered_map<const cpBody*, PhysicsSprite*>& followers() {
    static auto* map =
        new std::unordered_map<const cpBody*, PhysicsSprite*>();  // never destroyed: outlives every sprite
    return *map;
}

void followBody(cpBody* body, cpFloat dt) {
    cpBodyUpdatePosition(body, dt);
    auto& map = followers();
    auto it = map.find(body);
    if (it != map.end()) it->second->syncFromBody();
}

}  // namespace

std::shared_ptr<PhysicsSprite> PhysicsSprite::create() {
    return make<PhysicsSprite>();
}
std::shared_ptr<PhysicsSprite> PhysicsSprite::create(const std::string& file) {
    return makeFromFile<PhysicsSprite>(file);
}
std::shared_ptr<PhysicsSprite> PhysicsSprite::createWithSpriteFrameName(const std::string& name) {
    return makeFromFrameName<PhysicsSprite>(name);
}
std::shared_ptr<PhysicsSprite> PhysicsSprite::createWithSpriteFrame(const SpriteFramePtr& frame) {
    return makeFromFrame<PhysicsSprite>(frame);
}

PhysicsSprite::~PhysicsSprite() {
    setBody(nullptr);
}

void PhysicsSprite::setBody(cpBody* body) {
    if (body == body_) return;
    auto& map = followers();
    if (body_) {
        // Only forget the entry: the old body may be freed memory by now.
        auto it = map.find(body_);
        if (it != map.end() && it->second == this) map.erase(it);
    }
    body_ = body;
    if (!body_) return;
    map[body_] = this;
    cpBodySetPositionUpdateFunc(body_, followBody);
    syncFromBody();
}

void PhysicsSprite::syncFromBody() {
    if (!body_) return;
    const cpVect p = cpBodyGetPosition(body_);
    position_ = Vec2(static_cast<float>(p.x), static_cast<float>(p.y));
    rotation_ = -static_cast<float>(cpBodyGetAngle(body_)) * kDegreesPerRadian;
}

void PhysicsSprite::setPosition(const Vec2& position) {
    Node::setPosition(position);
    if (!body_) return;
    cpBodySetPosition(body_, cpv(position.x, position.y));
    cpSpace* space = cpBodyGetSpace(body_);
    // Static shapes stay where the index saw them until they are reindexed.
    if (space && cpBodyGetType(body_) == CP_BODY_TYPE_STATIC && !cpSpaceIsLocked(space))
        cpSpaceReindexShapesForBody(space, body_);
}

void PhysicsSprite::setRotation(float degrees) {
    Node::setRotation(degrees);
    if (!body_) return;
    cpBodySetAngle(body_, -degrees / kDegreesPerRadian);
    cpSpace* space = cpBodyGetSpace(body_);
    if (space && cpBodyGetType(body_) == CP_BODY_TYPE_STATIC && !cpSpaceIsLocked(space))
        cpSpaceReindexShapesForBody(space, body_);
}

void PhysicsSprite::visit(DrawList& list, const Transform& parentWorld, const DrawState& parentState) {
    // The game may have moved the body directly since the last step.
    syncFromBody();
    Sprite::visit(list, parentWorld, parentState);
}

}  // namespace pf
