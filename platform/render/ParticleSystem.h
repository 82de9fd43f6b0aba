#pragma once
// Point-sprite particles from our JSON particle files (docs/formats.md):
// continuous or timed emission, gravity, size, spin and colour over life.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Node.h"
#include "platform/render/Color4F.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteFrame.h"

namespace pf {

/// Where emitted particles live, and so what they follow.
enum class ParticlePositionType {
    FREE,      // world space: they stay where they were emitted (a trail)
    RELATIVE,  // the emitter's parent space: they follow the parent, not the emitter's own moves
    GROUPED,   // the emitter's space: they move with the emitter
};

/// Everything a particle file holds. Units: design units, seconds, degrees.
struct ParticleConfig {
    bool enabled = true;  // false: whoever shows this effect leaves it out
    std::string texture;  // image reference; empty = a soft round dot
    int maxParticles = 100;
    float emissionRate = -1.f;  // particles per second; negative = maxParticles / life
    float duration = -1.f;      // seconds of emission, negative = forever
    float life = 1.f, lifeVar = 0.f;
    float angle = 90.f, angleVar = 0.f;  // counter-clockwise from +x
    float speed = 0.f, speedVar = 0.f;   // units per second
    Vec2 gravity;                        // units per second squared
    Vec2 posVar;                         // spawn offset range, ± units
    float startSize = 10.f, startSizeVar = 0.f;
    float endSize = -1.f, endSizeVar = 0.f;  // negative = keep the start size
    float startSpin = 0.f, startSpinVar = 0.f, endSpin = 0.f, endSpinVar = 0.f;  // degrees clockwise
    Color4F startColor{1.f, 1.f, 1.f, 1.f}, startColorVar{0.f, 0.f, 0.f, 0.f};
    Color4F endColor{1.f, 1.f, 1.f, 0.f}, endColorVar{0.f, 0.f, 0.f, 0.f};
    BlendMode blend = BlendMode::ALPHA;
    ParticlePositionType positionType = ParticlePositionType::FREE;

    /// Reads our JSON; false for text that is not a JSON object (fields keep
    /// their defaults where missing or of the wrong type).
    bool parse(const std::string& json);
};

class ParticleSystem : public Node {
public:
    /// From a particle file through the search paths; nullptr when it is missing or unreadable.
    static std::shared_ptr<ParticleSystem> create(const std::string& file);
    static std::shared_ptr<ParticleSystem> createWithConfig(const ParticleConfig& config,
                                                            const std::string& folder = std::string());

    bool initWithConfig(const ParticleConfig& config, const std::string& folder);

    void setPositionType(ParticlePositionType type) { config_.positionType = type; }
    ParticlePositionType getPositionType() const { return config_.positionType; }
    void setEmissionRate(float perSecond) { config_.emissionRate = perSecond; }
    float getEmissionRate() const;
    /// Seconds of emission, negative = forever.
    void setDuration(float seconds) { config_.duration = seconds; }
    float getDuration() const { return config_.duration; }
    void setGravity(const Vec2& g) { config_.gravity = g; }
    void setTexture(const SpriteFramePtr& frame);
    void setBlendMode(BlendMode mode) { config_.blend = mode; }
    const ParticleConfig& getConfig() const { return config_; }

    /// Stops emitting; live particles play out.
    void stopSystem();
    /// Drops every particle and starts emitting again.
    void resetSystem();
    bool isActive() const { return active_; }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    /// Remove the node from its parent once it stopped and its last particle died.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    /// Seeds this system's own random engine (particles never draw on the game's).
    void setRandomSeed(uint32_t seed) { rng_.seed(seed); }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const DrawCommand& cmd) override;
    bool hasContent() const override { return !particles_.empty(); }

private:
    struct Particle {
        Vec2 pos;
        Vec2 vel;
        Color4F color, deltaColor;  // per second
        float size = 0.f, deltaSize = 0.f;
        float spin = 0.f, deltaSpin = 0.f;
        float timeLeft = 0.f;
    };

    float randMinus1To1();
    void emit(const Vec2& origin);
    Vec2 emitterOrigin() const;

    ParticleConfig config_;
    SpriteFramePtr frame_;
    std::vector<Particle> particles_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::mt19937 rng_{0x9e3779b9u};
    float emitCounter_ = 0.f;
    float elapsed_ = 0.f;
    bool active_ = true;
    bool autoRemove_ = false;
    bool hasLastOrigin_ = false;
    Vec2 lastOrigin_;
};

}  // namespace pf
