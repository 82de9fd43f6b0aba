#include "platform/render/PhysicsSprite.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace pf {

namespace {

constexpr float kDegreesPerRadian = 57.29577951308232f;

// Body → sprite, looked up for every body in every step (1,600 times a frame
// at 800 balls): open addressing on a power-of-two table, linear probing.
class Followers {
public:
    PhysicsSprite* find(const cpBody* body) const {
        if (slots_.empty()) return nullptr;
        for (size_t i = home(body);; i = next(i)) {
            if (slots_[i].body == body) return slots_[i].sprite;
            if (!slots_[i].body) return nullptr;
        }
    }
    void set(const cpBody* body, PhysicsSprite* sprite) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        size_t i = home(body);
        while (slots_[i].body && slots_[i].body != body) i = next(i);
        if (!slots_[i].body) ++count_;
        slots_[i] = {body, sprite};
    }
    /// Forgets body if sprite follows it.
    void erase(const cpBody* body, const PhysicsSprite* sprite) {
        if (slots_.empty()) return;
        size_t i = home(body);
        while (slots_[i].body && slots_[i].body != body) i = next(i);
        if (slots_[i].body != body || slots_[i].sprite != sprite) return;
        // Backward shift: later entries of the run move up so every probe still finds them.
        for (size_t j = next(i);; j = next(j)) {
            if (!slots_[j].body) break;
            const size_t h = home(slots_[j].body);
            if ((j > i && (h <= i || h > j)) || (j < i && h <= i && h > j)) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i] = {};
        --count_;
    }

private:
    struct Slot {
        const cpBody* body = nullptr;
        PhysicsSprite* sprite = nullptr;
    };
    size_t home(const cpBody* body) const {
        uint64_t h = reinterpret_cast<uintptr_t>(body);
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return static_cast<size_t>(h) & (slots_.size() - 1);
    }
    size_t next(size_t i) const { return (i + 1) & (slots_.size() - 1); }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
        count_ = 0;
        for (const Slot& s : old)
            if (s.body) set(s.body, s.sprite);
    }
    std::vector<Slot> slots_;
    size_t count_ = 0;
};

// Which sprite follows which body. Chipmunk calls a body's position function on
// the stepping thread right after integrating it, before the collision
// callbacks, so the sprite is current wherever the game reads it.
Followers& followers() {
    static auto* map = new Followers();  // never destroyed: outlives every sprite
    return *map;
}

void followBody(cpBody* body, cpFloat dt) {
    cpBodyUpdatePosition(body, dt);
    if (PhysicsSprite* sprite = followers().find(body)) sprite->syncFromBody();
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
    Followers& map = followers();
    // Only forget the entry: the old body may be freed memory by now.
    if (body_) map.erase(body_, this);
    body_ = body;
    if (!body_) return;
    map.set(body_, this);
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
