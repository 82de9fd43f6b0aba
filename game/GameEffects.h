#pragma once
// What the player sees when a brick breaks and when a ball is lost: a flash
// and a burst in the brick's colour, a ball that falls on and fades. The
// effects are nodes of their own in one layer of the scene, so removing a
// brick's or ball's body and sprite never cuts them short, and they go with
// the scene. Each effect reads its particle file once; "enabled": false in
// the file turns it off.
#include <memory>

#include "platform/core/Geometry.h"
#include "platform/render/ParticleSystem.h"

namespace pf {
class Node;
class Sprite;
}  // namespace pf

class GameEffects {
public:
    /// Adds the effects layer to scene at local z-order z.
    GameEffects(pf::Node& scene, int z);

    /// A brick of size (design units) and colour broke at position.
    void BrickBreak(pf::Vec2 position, pf::Size size, pf::Color3B color);
    /// A ball (its sprite, still showing its skin) left the field moving at velocity (units per second).
    void BallLost(const pf::Sprite& ball, pf::Vec2 velocity);

    /// The layer holding every running effect, one child each.
    pf::Node* GetLayer() const { return m_pLayer; }

    /// At most this many effects run at once; a burst of hundreds costs no more than this.
    static constexpr int kMaxRunning = 24;

private:
    bool HasRoom() const;

    pf::Node* m_pLayer = nullptr;  // owned by the scene
    pf::ParticleConfig m_breakCfg;
    pf::ParticleConfig m_lostCfg;
    bool m_bBreak = false;
    bool m_bLost = false;
};
