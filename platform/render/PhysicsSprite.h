#pragma once
// A sprite that follows a Chipmunk body: it draws at the body's position and
// angle, reads them back after every physics step (so game code asking the
// sprite where it is gets the body's answer even between frames), and setting
// its position or rotation moves the body.
#include <chipmunk/chipmunk.h>

#include <memory>
#include <string>

#include "platform/render/Sprite.h"

namespace pf {

class PhysicsSprite : public Sprite {
public:
    static std::shared_ptr<PhysicsSprite> create();
    static std::shared_ptr<PhysicsSprite> create(const std::string& file);
    static std::shared_ptr<PhysicsSprite> createWithSpriteFrameName(const std::string& name);
    static std::shared_ptr<PhysicsSprite> createWithSpriteFrame(const SpriteFramePtr& frame);

    ~PhysicsSprite() override;

    /// Binds the body (nullptr unbinds). The sprite takes the body's position and
    /// angle at once. Unbinding never touches the old body, which may already be freed.
    /// The body's position in the sprite's parent space is the sprite's position.
    void setBody(cpBody* body);
    cpBody* getBody() const { return body_; }

    /// Also moves the body (a static body's shapes are reindexed when the space allows).
    void setPosition(const Vec2& position) override;
    using Node::setPosition;
    /// Degrees clockwise; also turns the body.
    void setRotation(float degrees) override;

    void visit(DrawList& list, const Transform& parentWorld, const DrawState& parentState) override;

    /// Copies the body's position and angle into the node (called after each step).
    void syncFromBody();

private:
    cpBody* body_ = nullptr;
};

}  // namespace pf
