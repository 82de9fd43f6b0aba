/*
 * Parses a JSON particle description into a config and runs the emitter built from it. Loading
 * fills config_, picks a texture frame and builds an index list for the largest allowed pool, so
 * initWithConfig must run before update and draw. Each update first ages and moves live particles,
 * then emits new ones along the path the emitter travelled since the previous update, and finally
 * may detach the node. Drawing turns the live particles into one batch of quads. Particle
 * positions are stored in the space chosen by positionType, and emission and drawing must agree on
 * that space.
 */
#include "platform/render/ParticleSystem.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>

#include "platform/files/FileUtils.h"
#include "platform/render/SpriteFrameCache.h"

namespace pf {

namespace {

constexpr float kDegToRad = 0.017453292519943f;
constexpr int kMaxParticlesLimit = 10000;

// A missing key, a wrong type or a non-finite number all yield the fallback, so a bad entry costs
// only its own field.
float readFloat(const rapidjson::Value& obj, const char* key, float fallback) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd() || !it->value.IsNumber()) return fallback;
    const double v = it->value.GetDouble();
    return std::isfinite(v) ? static_cast<float>(v) : fallback;
}

Vec2 readVec2(const rapidjson::Value& obj, const char* key, Vec2 fallback) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd() || !it->value.IsArray() || it->value.Size() < 2) return fallback;
    const auto& a = it->value;
    if (!a[0].IsNumber() || !a[1].IsNumber()) return fallback;
    return Vec2(static_cast<float>(a[0].GetDouble()), static_cast<float>(a[1].GetDouble()));
}

// Channels are written as 0-255 and stored as fractions: [255, 51, 0] becomes (1, 0.2, 0) with
// alpha 1, because three channels mean opaque whatever the fallback's alpha is. Negative values
// are kept, down to -1. One non-numeric channel among the first four discards the whole entry.
Color4F readColor(const rapidjson::Value& obj, const char* key, Color4F fallback) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd() || !it->value.IsArray()) return fallback;
    const auto& a = it->value;
    if (a.Size() < 3) return fallback;
    float ch[4] = {fallback.r, fallback.g, fallback.b, fallback.a};
    for (rapidjson::SizeType i = 0; i < a.Size() && i < 4; ++i) {
        if (!a[i].IsNumber()) return fallback;
        ch[i] = std::clamp(static_cast<float>(a[i].GetDouble()), -255.f, 255.f) / 255.f;
    }
    if (a.Size() == 3) ch[3] = 1.f;
    return Color4F(ch[0], ch[1], ch[2], ch[3]);
}

// Drawn when a particle file names no usable image: a soft white disc.
TexturePtr defaultDot() {
    // Built on the first call and shared by every system that needs it.
    static TexturePtr dot = [] {
        constexpr int n = 32;
        std::vector<uint8_t> px(n * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float dx = (x + 0.5f) / n * 2.f - 1.f, dy = (y + 0.5f) / n * 2.f - 1.f;
                // Distance from the centre is capped at 1; without the cap (1 - d) squared would
                // rise again in the corners. Halfway out, d = 0.5 gives 0.25 * 255, an alpha of
                // 63.
                const float d = std::min(1.f, std::sqrt(dx * dx + dy * dy));
                uint8_t* p = &px[(y * n + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>((1.f - d) * (1.f - d) * 255.f);
            }
        return Texture::createFromRGBA(n, n, px.data(), "<particle dot>");
    }();
    return dot;
}

Color4F clampColor(const Color4F& c) {
    return Color4F(std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f),
                   std::clamp(c.a, 0.f, 1.f));
}

}  // namespace

// Each reader gets the field's present value as its fallback, so parsing over a filled config
// overrides just the keys the text holds.
bool ParticleConfig::parse(const std::string& json) {
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) return false;
    auto on = doc.FindMember("enabled");
    if (on != doc.MemberEnd() && on->value.IsBool()) enabled = on->value.GetBool();
    auto tex = doc.FindMember("texture");
    if (tex != doc.MemberEnd() && tex->value.IsString()) texture = tex->value.GetString();
    // Clamping happens in float before the cast, so a huge number cannot overflow the int. 0
    // becomes 1 and 2.9 becomes 2.
    maxParticles =
        static_cast<int>(std::clamp(readFloat(doc, "maxParticles", static_cast<float>(maxParticles)), 1.f,
                                    static_cast<float>(kMaxParticlesLimit)));
    emissionRate = readFloat(doc, "emissionRate", emissionRate);
    duration = readFloat(doc, "duration", duration);
    life = readFloat(doc, "life", life);
    lifeVar = readFloat(doc, "lifeVar", lifeVar);
    angle = readFloat(doc, "angle", angle);
    angleVar = readFloat(doc, "angleVar", angleVar);
    speed = readFloat(doc, "speed", speed);
    speedVar = readFloat(doc, "speedVar", speedVar);
    gravity = readVec2(doc, "gravity", gravity);
    posVar = readVec2(doc, "posVar", posVar);
    startSize = readFloat(doc, "startSize", startSize);
    startSizeVar = readFloat(doc, "startSizeVar", startSizeVar);
    endSize = readFloat(doc, "endSize", endSize);
    endSizeVar = readFloat(doc, "endSizeVar", endSizeVar);
    startSpin = readFloat(doc, "startSpin", startSpin);
    startSpinVar = readFloat(doc, "startSpinVar", startSpinVar);
    endSpin = readFloat(doc, "endSpin", endSpin);
    endSpinVar = readFloat(doc, "endSpinVar", endSpinVar);
    startColor = readColor(doc, "startColor", startColor);
    startColorVar = readColor(doc, "startColorVar", startColorVar);
    endColor = readColor(doc, "endColor", endColor);
    endColorVar = readColor(doc, "endColorVar", endColorVar);
    // Any string other than "additive" selects ALPHA, whereas an unknown positionType below leaves
    // the current value alone.
    auto blendIt = doc.FindMember("blend");
    if (blendIt != doc.MemberEnd() && blendIt->value.IsString())
        blend =
            std::string(blendIt->value.GetString()) == "additive" ? BlendMode::ADDITIVE : BlendMode::ALPHA;
    auto posIt = doc.FindMember("positionType");
    if (posIt != doc.MemberEnd() && posIt->value.IsString()) {
        const std::string t = posIt->value.GetString();
        if (t == "free")
            positionType = ParticlePositionType::FREE;
        else if (t == "relative")
            positionType = ParticlePositionType::RELATIVE;
        else if (t == "grouped")
            positionType = ParticlePositionType::GROUPED;
    }
    return true;
}

std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& file) {
    const std::string text = FileUtils::getInstance().getStringFromFile(file);
    ParticleConfig config;
    if (text.empty() || !config.parse(text)) return nullptr;
    // The slash stays in the folder so a bare texture name can be appended directly:
    // "fx/fire.json" gives "fx/".
    const size_t slash = file.find_last_of('/');
    return createWithConfig(config, slash == std::string::npos ? std::string() : file.substr(0, slash + 1));
}

std::shared_ptr<ParticleSystem> ParticleSystem::createWithConfig(const ParticleConfig& config,
                                                                 const std::string& folder) {
    auto p = make<ParticleSystem>();
    if (!p || !p->initWithConfig(config, folder)) return nullptr;
    return p;
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config, const std::string& folder) {
    config_ = config;
    // Clamped again because a config built in code never went through parse; the buffer sizes
    // below depend on this range.
    config_.maxParticles = std::clamp(config_.maxParticles, 1, kMaxParticlesLimit);
    anchor_ = Vec2(0.5f, 0.5f);
    SpriteFramePtr frame;
    if (!config_.texture.empty()) {
        SpriteFrameCache& frames = SpriteFrameCache::getInstance();
        // A bare name is looked for beside the particle file first.
        if (!folder.empty() && config_.texture.find('/') == std::string::npos)
            frame = frames.findImage(folder + config_.texture);
        if (!frame) frame = frames.findImage(config_.texture);
    }
    setTexture(frame);
    const size_t n = static_cast<size_t>(config_.maxParticles);
    particles_.reserve(n);
    vertices_.reserve(n * 4);
    // Indices never change, so they are written once for the full pool and draw submits just the
    // first six per live particle. Particle 1 owns vertices 4-7 and gets 4, 5, 6, 4, 6, 7.
    indices_.resize(n * 6);
    for (size_t i = 0; i < n; ++i) {
        const int b = static_cast<int>(i * 4);
        const int q[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        std::copy(q, q + 6, indices_.begin() + static_cast<std::ptrdiff_t>(i * 6));
    }
    resetSystem();
    return true;
}

// A null frame, or one without a texture, is replaced by the dot.
void ParticleSystem::setTexture(const SpriteFramePtr& frame) {
    frame_ = frame && frame->texture ? frame : SpriteFrame::createWithTexture(defaultDot());
}

// A negative rate means the pool size spread over one mean lifetime: 100 particles living 2
// seconds give 50 per second, which keeps the pool about full.
float ParticleSystem::getEmissionRate() const {
    if (config_.emissionRate >= 0.f) return config_.emissionRate;
    return config_.life > 0.f ? static_cast<float>(config_.maxParticles) / config_.life : 0.f;
}

void ParticleSystem::stopSystem() {
    active_ = false;
}

// The random engine is not reseeded, so a restarted effect continues its sequence instead of
// repeating itself.
void ParticleSystem::resetSystem() {
    particles_.clear();
    active_ = true;
    elapsed_ = 0.f;
    emitCounter_ = 0.f;
    hasLastOrigin_ = false;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // The node may have been placed elsewhere since its last update; keeping the old origin would
    // draw a streak of particles between the two places.
    hasLastOrigin_ = false;
    scheduleUpdate();
}

// Each call advances rng_, so adding or removing a draw in emit changes what a given seed
// produces.
float ParticleSystem::randMinus1To1() {
    return std::uniform_real_distribution<float>(-1.f, 1.f)(rng_);
}

// Gives the emitter's own origin in the space where particles are stored. draw picks the matching
// transform, so a new position type needs a case in both.
Vec2 ParticleSystem::emitterOrigin() const {
    switch (config_.positionType) {
        case ParticlePositionType::FREE:
            return getNodeToWorldTransform().apply(Vec2());
        case ParticlePositionType::RELATIVE:
            return getNodeToParentTransform().apply(Vec2());
        case ParticlePositionType::GROUPED:
            break;
    }
    return Vec2();
}

void ParticleSystem::emit(const Vec2& origin) {
    const ParticleConfig& c = config_;
    Particle p;
    p.timeLeft = c.life + c.lifeVar * randMinus1To1();
    // Written as a negated test so NaN is rejected too. The division below needs a positive
    // lifetime.
    if (!(p.timeLeft > 0.f)) return;
    p.pos = origin + Vec2(c.posVar.x * randMinus1To1(), c.posVar.y * randMinus1To1());
    const float a = (c.angle + c.angleVar * randMinus1To1()) * kDegToRad;
    p.vel = Vec2::forAngle(a) * (c.speed + c.speedVar * randMinus1To1());

    // Turns total changes into changes per second: shrinking from 10 to 0 over 2 seconds gives a
    // deltaSize of -5.
    const float inv = 1.f / p.timeLeft;
    p.size = std::max(0.f, c.startSize + c.startSizeVar * randMinus1To1());
    // A negative end size reuses this particle's rolled start size, not the config's, so its size
    // stays constant.
    const float endSize =
        c.endSize < 0.f ? p.size : std::max(0.f, c.endSize + c.endSizeVar * randMinus1To1());
    p.deltaSize = (endSize - p.size) * inv;
    p.spin = c.startSpin + c.startSpinVar * randMinus1To1();
    p.deltaSpin = (c.endSpin + c.endSpinVar * randMinus1To1() - p.spin) * inv;

    auto vary = [this](const Color4F& base, const Color4F& var) {
        return clampColor(Color4F(base.r + var.r * randMinus1To1(), base.g + var.g * randMinus1To1(),
                                  base.b + var.b * randMinus1To1(), base.a + var.a * randMinus1To1()));
    };
    p.color = vary(c.startColor, c.startColorVar);
    const Color4F end = vary(c.endColor, c.endColorVar);
    p.deltaColor = Color4F((end.r - p.color.r) * inv, (end.g - p.color.g) * inv, (end.b - p.color.b) * inv,
                           (end.a - p.color.a) * inv);
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    // Also rejects a NaN step, which would otherwise spread into every position.
    if (!(dt > 0.f)) return;
    const Vec2 g = config_.gravity;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeLeft -= dt;
        if (p.timeLeft <= 0.f) {
            // The last particle fills the gap, so removal costs the same at any pool size but
            // changes the drawing order. The index does not advance, because the moved particle
            // has not been stepped yet this frame.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Velocity is updated before position, so gravity already affects this step's movement.
        p.vel += g * dt;
        p.pos += p.vel * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.spin += p.deltaSpin * dt;
        p.color = clampColor(Color4F(p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                                     p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt));
        ++i;
    }

    // Emission follows ageing, so new particles keep their full lifetime until the next update.
    if (active_) {
        elapsed_ += dt;
        const Vec2 origin = emitterOrigin();
        const Vec2 from = hasLastOrigin_ ? lastOrigin_ : origin;
        // No more than the pool can hold is ever due: a file's absurd rate (or a
        // life near zero) must not overflow the count.
        const float rate = getEmissionRate();
        emitCounter_ += rate >= 0.f ? std::min(rate * dt, static_cast<float>(kMaxParticlesLimit)) : 0.f;
        // The fraction carries over to later frames: at 25 per second and 0.1 second steps, 2.5
        // are due, 2 are emitted, and the next frame has 3 due.
        const float due = std::floor(emitCounter_);
        emitCounter_ -= due;
        // Particles that find no room are dropped, not postponed, since their count has already
        // left emitCounter_. With a full pool n is 0 and the loop does not run.
        const int room = config_.maxParticles - static_cast<int>(particles_.size());
        const int n = std::min(static_cast<int>(due), room);
        // Spread this frame's particles along the emitter's path so a fast emitter leaves a line, not clumps.
        for (int k = 0; k < n; ++k) {
            // Runs from 1/n to 1, so four particles sit at 0.25, 0.5, 0.75 and 1 of the path. The
            // starting point is left out because the previous frame's last particle was centred
            // there.
            const float t = static_cast<float>(k + 1) / static_cast<float>(n);
            emit(from + (origin - from) * t);
        }
        lastOrigin_ = origin;
        hasLastOrigin_ = true;
        // Checked after emitting, so a duration of 0 still gets one frame of emission.
        if (config_.duration >= 0.f && elapsed_ >= config_.duration) stopSystem();
    }

    // Needs both an ended emission and an empty pool, so the last particles finish their lives
    // before the node goes.
    if (!active_ && particles_.empty() && autoRemove_ && getParent()) {
        auto self = shared_from_this();  // keeps this alive until update returns
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& renderer, const DrawCommand& cmd) {
    if (particles_.empty() || !frame_ || !frame_->texture) return;
    Texture* tex = frame_->texture.get();
    const float tw = static_cast<float>(tex->getPixelsWide()), th = static_cast<float>(tex->getPixelsHigh());
    const Rect& r = frame_->rect;
    // The frame's pixel rectangle becomes texture fractions. Texture rows run downwards, so the
    // smallest y is the top edge.
    const float u0 = r.getMinX() / tw, u1 = r.getMaxX() / tw, vTop = r.getMinY() / th,
                vBottom = r.getMaxY() / th;

    vertices_.clear();
    for (const Particle& p : particles_) {
        const float h = p.size * 0.5f;
        const Color4B c = p.color.toColor4B();
        if (p.spin == 0.f) {
            // Corners go bottom-left, bottom-right, top-right, top-left; the prebuilt indices rely
            // on this order.
            vertices_.push_back({p.pos + Vec2(-h, -h), c, {u0, vBottom}});
            vertices_.push_back({p.pos + Vec2(h, -h), c, {u1, vBottom}});
            vertices_.push_back({p.pos + Vec2(h, h), c, {u1, vTop}});
            vertices_.push_back({p.pos + Vec2(-h, h), c, {u0, vTop}});
        } else {
            const float rad = -p.spin * kDegToRad;  // spin is clockwise
            // Sine and cosine already include the half size, so each corner is a plain sum. At a
            // spin of 90, cs is about 0 and sn is -h, which takes the bottom-left corner to (-h,
            // h), a clockwise quarter turn.
            const float cs = std::cos(rad) * h, sn = std::sin(rad) * h;
            vertices_.push_back({p.pos + Vec2(-cs + sn, -sn - cs), c, {u0, vBottom}});
            vertices_.push_back({p.pos + Vec2(cs + sn, sn - cs), c, {u1, vBottom}});
            vertices_.push_back({p.pos + Vec2(cs - sn, sn + cs), c, {u1, vTop}});
            vertices_.push_back({p.pos + Vec2(-cs - sn, -sn + cs), c, {u0, vTop}});
        }
    }
    // GROUPED positions use the node's world transform as it is. FREE ones are already in world
    // space, and RELATIVE ones need the node's own transform cancelled, leaving the parent's.
    Transform space = cmd.world;
    if (config_.positionType == ParticlePositionType::FREE)
        space = Transform::identity();
    else if (config_.positionType == ParticlePositionType::RELATIVE)
        space = cmd.world * getNodeToParentTransform().inverse();
    const int n = static_cast<int>(particles_.size());
    renderer.addTriangles(tex, vertices_.data(), n * 4, indices_.data(), n * 6, space, displayedColor(cmd),
                          config_.blend);
}

}  // namespace pf
