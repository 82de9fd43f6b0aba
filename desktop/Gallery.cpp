#include "desktop/Gallery.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteFrameCache.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

namespace {

// Stand-ins drawn here for any picture the gallery names that the assets lack,
// so the gallery shows every widget even on a tree without the generated art.
enum class Shape { ROUNDED, CIRCLE, BEVEL };

// Paints the picture pixel by pixel as RGBA and registers it in the cache under the given name. A
// name the cache can already resolve returns early, so real art takes precedence. Coverage goes
// into alpha alone, while shading changes only the colour.
void ensureImage(const std::string& name, int w, int h, Shape shape, pf::Color4B colour) {
    pf::SpriteFrameCache& frames = pf::SpriteFrameCache::getInstance();
    if (frames.findImage(name)) return;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    // The corner radius follows the shorter side: a 260 by 96 button gets 28.8, a 480 by 40 bar
    // gets 12.
    const float r = shape == Shape::ROUNDED ? std::min(w, h) * 0.3f : 0.f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float fx = x + 0.5f, fy = y + 0.5f;
            float inside = 1.f;  // coverage, softened over one pixel at the edge
            if (shape == Shape::CIRCLE) {
                const float d = std::hypot(fx - w * 0.5f, fy - h * 0.5f);
                // The radius comes from the width alone, so a circle needs equal width and height,
                // as the callers pass.
                inside = std::clamp(w * 0.5f - d, 0.f, 1.f);
            } else if (shape == Shape::ROUNDED) {
                // Clamping gives the nearest point of the rectangle inset by r, so only corner
                // pixels are measured diagonally. With r = 28.8, a pixel at the middle of the left
                // edge is 28.3 away and keeps full coverage.
                const float cx = std::clamp(fx, r, w - r), cy = std::clamp(fy, r, h - r);
                inside = std::clamp(r - std::hypot(fx - cx, fy - cy) + 0.5f, 0.f, 1.f);
            }
            // Lighter at the top, darker at the bottom; the bevel adds a light rim.
            float shade = 1.15f - 0.3f * fy / h;
            if (shape == Shape::BEVEL && (x < 4 || y < 4)) shade = 1.3f;
            // Tested after the light rim, so the dark one wins in the two corners where they meet.
            if (shape == Shape::BEVEL && (x >= w - 4 || y >= h - 4)) shade = 0.75f;
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            // A shade above 1 can leave the byte range: 235 * 1.3 is 305.5, which is capped at 255
            // before the cast.
            p[0] = static_cast<uint8_t>(std::min(255.f, colour.r * shade));
            p[1] = static_cast<uint8_t>(std::min(255.f, colour.g * shade));
            p[2] = static_cast<uint8_t>(std::min(255.f, colour.b * shade));
            p[3] = static_cast<uint8_t>(colour.a * inside);
        }
    }
    frames.addSpriteFrame(
        pf::SpriteFrame::createWithTexture(pf::Texture::createFromRGBA(w, h, px.data(), name)), name);
}

void ensureArt() {
    ensureImage("SQUARE.png", 64, 64, Shape::BEVEL, pf::Color4B(235, 235, 235, 255));
    ensureImage("Ball3.png", 48, 48, Shape::CIRCLE, pf::Color4B(255, 150, 60, 255));
    ensureImage("Gold.png", 64, 64, Shape::CIRCLE, pf::Color4B(255, 200, 40, 255));
    ensureImage("res/res/UI/btn_green.png", 260, 96, Shape::ROUNDED, pf::Color4B(70, 190, 90, 255));
    ensureImage("res/res/UI/btn_grey.png", 260, 96, Shape::ROUNDED, pf::Color4B(120, 124, 140, 255));
    ensureImage("res/res/UI/timebar_bg.png", 480, 40, Shape::ROUNDED, pf::Color4B(20, 24, 44, 255));
    ensureImage("res/res/UI/timebar_fill.png", 468, 28, Shape::ROUNDED, pf::Color4B(250, 190, 40, 255));
}

// The largest font size at which the text fills its box less 6 units of width
// without passing its height: how the game fits every localised text.
void fitToBox(pf::Text& text) {
    const pf::Size box = text.getContentSize();
    const pf::Size need = text.getAutoRenderSize();
    // Text that measures zero keeps its font size; the division below would have no meaning.
    if (need.width <= 0.f || need.height <= 0.f) return;
    const float size = text.getFontSize();
    // Assumes the measured size grows in step with the font size. At size 30, a 206 by 40 box and
    // text needing 400 by 40 give 15 by width and 30 by height, so 15 is used.
    text.setFontSize(std::min(size * (box.width - 6.f) / need.width, size * box.height / need.height));
}

void fillList(pf::ScrollView& list) {
    const pf::Size inner = list.getInnerContainerSize();
    const int rows = 12;
    const float rowH = inner.height / rows;
    for (int i = 0; i < rows; ++i) {
        auto row = pf::Layout::create();
        row->setContentSize(pf::Size(inner.width, rowH - 4.f));
        // Heights count upwards, so the first row gets the largest y. With an inner height of 1200
        // each slot is 100: row 1 starts at 1102 and row 12 at 2, each 96 tall, leaving gaps of 4.
        row->setPosition(pf::Vec2(0.f, inner.height - rowH * (i + 1) + 2.f));
        row->setBackgroundColor(i % 2 ? pf::Color3B(52, 64, 120) : pf::Color3B(70, 86, 150));
        auto label = pf::Text::create("Row " + std::to_string(i + 1), "Font/DejaVuSans.ttf", 24.f);
        label->setPosition(pf::Vec2(inner.width * 0.5f, (rowH - 4.f) * 0.5f));
        row->addChild(label);
        list.getInnerContainer()->addChild(row);
    }
}

std::shared_ptr<pf::ParticleSystem> makeFlame() {
    pf::ParticleConfig c;
    c.texture = "fire_ball.png";  // the game's own flame, beside its particle file
    // Room for the longest-lived case: 90 particles a second living up to 1.4 seconds is 126 at
    // once, so the cap does not interrupt the flow.
    c.maxParticles = 160;
    c.emissionRate = 90.f;
    c.life = 1.1f;
    c.lifeVar = 0.3f;
    c.angle = 90.f;
    c.angleVar = 18.f;
    c.speed = 220.f;
    c.speedVar = 40.f;
    c.posVar = pf::Vec2(18.f, 4.f);
    c.startSize = 56.f;
    c.startSizeVar = 10.f;
    c.endSize = 10.f;
    c.startColor = pf::Color4F(1.f, 0.8f, 0.3f, 1.f);
    // Alpha ends at zero, so particles fade out rather than vanish at the end of their life.
    c.endColor = pf::Color4F(1.f, 0.15f, 0.05f, 0.f);
    c.blend = pf::BlendMode::ADDITIVE;
    auto ps = pf::ParticleSystem::createWithConfig(c, "plist/");
    if (ps) ps->setRandomSeed(7);  // the same flames in every screenshot
    return ps;
}

class GalleryScene : public pf::Scene {
public:
    bool init() override {
        if (!pf::Scene::init()) return false;
        setBackgroundColor(pf::Color4B(24, 30, 56, 255));
        ensureArt();
        auto root = pf::LayoutLoader::load("res/csb/gallery.csb");
        addChild(root);
        pf::LayoutLoader::relayout(*root, pf::Director::getInstance().getVisibleSize());

        if (auto* pressed = dynamic_cast<pf::Button*>(root->getChildByPath("Buttons/Pressed"))) {
            // Held in its pressed look for the picture.
            pressed->setTouchEnabled(false);
            pressed->setHighlighted(true);
        }
        for (const char* box : {"Latin", "Cyrillic", "Chinese", "Japanese", "Korean"}) {
            if (auto* text =
                    dynamic_cast<pf::Text*>(root->getChildByPath(std::string("Texts/") + box + "/Text")))
                fitToBox(*text);
        }
        if (auto* list = dynamic_cast<pf::ScrollView*>(root->getChildByPath("Bottom/List"))) {
            fillList(*list);
            // Comes after the rows are added and shows the middle of the list, with content beyond
            // both ends of the view.
            list->jumpToPercentVertical(50.f);
        }
        if (pf::Node* emitter = root->getChildByPath("Bottom/Emitter")) {
            if (auto flame = makeFlame()) emitter->addChild(flame);
        }
        return true;
    }
};

}  // namespace

std::shared_ptr<pf::Scene> CreateGalleryScene() {
    return pf::make<GalleryScene>();
}
