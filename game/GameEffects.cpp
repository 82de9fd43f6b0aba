#include "game/GameEffects.h"

#include "platform/core/Actions.h"
#include "platform/core/Node.h"
#include "platform/files/FileUtils.h"
#include "platform/render/Sprite.h"

namespace {

constexpr const char* kBreakFile = "plist/brick_break.plist";
constexpr const char* kLostFile = "plist/ball_lost.plist";
constexpr float kFlashSeconds = 0.18f;
constexpr float kFadeSeconds = 0.45f;   // the lost ball's fall and fade
constexpr float kEffectSeconds = 0.7f;  // longest particle life in the shipped files, with room

/// Reads a particle file; false when it is missing, unreadable or switched off.
bool LoadEffect(const char* file, pf::ParticleConfig& config) {
    const std::string text = pf::FileUtils::getInstance().getStringFromFile(file);
    return !text.empty() && config.parse(text) && config.enabled;
}

}  // namespace

GameEffects::GameEffects(pf::Node& scene, int z) {
    auto layer = pf::Node::create();
    layer->setName("Effects");
    m_pLayer = layer.get();
    scene.addChild(layer, z);
    m_bBreak = LoadEffect(kBreakFile, m_breakCfg);
    m_bLost = LoadEffect(kLostFile, m_lostCfg);
}

bool GameEffects::HasRoom() const {
    return static_cast<int>(m_pLayer->getChildrenCount()) < kMaxRunning;
}

void GameEffects::BrickBreak(pf::Vec2 position, pf::Size size, pf::Color3B color) {
    if (!m_bBreak || !HasRoom()) return;
    auto holder = pf::Node::create();
    holder->setPosition(position);

    // A flash of the brick itself that swells and fades where it stood.
    if (auto flash = pf::Sprite::createWithSpriteFrameName("SQUARE.png")) {
        flash->setContentSize(size);
        flash->setColor(color);
        flash->setBlendMode(pf::BlendMode::ADDITIVE);
        holder->addChild(flash);
        // Gone once faded: a sprite at opacity 0 would still be filled pixel by pixel.
        flash->runAction(pf::Sequence::create({pf::Spawn::create({pf::ScaleTo::create(kFlashSeconds, 1.35f),
                                                                  pf::FadeOut::create(kFlashSeconds)}),
                                               pf::RemoveSelf::create()}));
    }
    // Chips in the brick's colour, flying out from its area.
    pf::ParticleConfig chips = m_breakCfg;
    chips.startColor = pf::Color4F(color, chips.startColor.a);
    chips.endColor = pf::Color4F(color, chips.endColor.a);
    chips.posVar = pf::Vec2(size.width * 0.35f, size.height * 0.35f);
    if (auto burst = pf::ParticleSystem::createWithConfig(chips, "plist/")) {
        burst->setAutoRemoveOnFinish(true);
        holder->addChild(burst);
    }
    holder->runAction(
        pf::Sequence::create({pf::DelayTime::create(kEffectSeconds), pf::RemoveSelf::create()}));
    m_pLayer->addChild(holder);
}

void GameEffects::BallLost(const pf::Sprite& ball, pf::Vec2 velocity) {
    if (!m_bLost || !HasRoom()) return;
    auto holder = pf::Node::create();
    holder->setPosition(ball.getPosition());

    // The ball itself goes on falling out of the field and fades as it goes.
    if (auto ghost = pf::Sprite::createWithSpriteFrame(ball.getSpriteFrame())) {
        ghost->setContentSize(ball.getContentSize());
        ghost->setRotation(ball.getRotation());
        holder->addChild(ghost);
        const pf::Vec2 fall(velocity.x * kFadeSeconds * 0.5f, velocity.y * kFadeSeconds * 0.5f - 30.f);
        ghost->runAction(pf::Sequence::create(
            {pf::Spawn::create({pf::MoveBy::create(kFadeSeconds, fall),
                                pf::ScaleTo::create(kFadeSeconds, 0.6f), pf::FadeOut::create(kFadeSeconds)}),
             pf::RemoveSelf::create()}));
    }
    // A puff where it crossed the bottom edge.
    if (auto puff = pf::ParticleSystem::createWithConfig(m_lostCfg, "plist/")) {
        puff->setAutoRemoveOnFinish(true);
        holder->addChild(puff);
    }
    holder->runAction(
        pf::Sequence::create({pf::DelayTime::create(kEffectSeconds), pf::RemoveSelf::create()}));
    m_pLayer->addChild(holder);
}
