// Builds the nodes a read layout describes. Each parent receives its node before
// the node's children are built, so percent rules see the final size of every parent.
#include "platform/core/Director.h"
#include "platform/render/LayerColor.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/ui/BitmapText.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "platform/ui/detail/LayoutSpec.h"

namespace pf::detail {
namespace {

class Builder {
public:
    explicit Builder(std::vector<std::string>& warnings) : warnings_(warnings) {}

    std::shared_ptr<Node> build(const NodeSpec& spec, Node* parent);

private:
    std::shared_ptr<Node> create(const NodeSpec& spec);
    void applyCommon(Node& node, const NodeSpec& spec);
    void warn(const NodeSpec& spec, const std::string& what);
    void imageMissing(const NodeSpec& spec, const std::string& image) {
        warn(spec, "image \"" + image + "\" not found");
    }

    std::vector<std::string>& warnings_;
};

void Builder::warn(const NodeSpec& spec, const std::string& what) {
    warnings_.push_back("node \"" + (spec.where.empty() ? std::string("(root)") : spec.where) +
                        "\": " + what);
}

std::shared_ptr<Node> Builder::build(const NodeSpec& spec, Node* parent) {
    std::shared_ptr<Node> node = create(spec);
    if (!node) node = Node::create();  // a widget whose init failed still holds its place
    applyCommon(*node, spec);
    if (!spec.rule.empty()) setLayoutRule(*node, spec.rule);
    if (parent) {
        parent->addChild(node, node->getLocalZOrder());
        applyLayoutRule(*node);
    }
    // A scroll view's children are its content.
    auto* sv = spec.kind == NodeKind::SCROLL_VIEW ? dynamic_cast<ScrollView*>(node.get()) : nullptr;
    Node* holder = sv ? sv->getInnerContainer() : node.get();
    for (const NodeSpec& kid : spec.children) build(kid, holder);
    if (sv) {
        if (spec.scrollDirection) sv->setDirection(*spec.scrollDirection);
        if (spec.bounce) sv->setBounceEnabled(*spec.bounce);
        if (spec.inertia) sv->setInertiaScrollEnabled(*spec.inertia);
        if (spec.innerSize) sv->setInnerContainerSize(*spec.innerSize);
        sv->jumpToTop();
    }
    return node;
}

std::shared_ptr<Node> Builder::create(const NodeSpec& spec) {
    switch (spec.kind) {
        case NodeKind::NODE:
            return Node::create();
        case NodeKind::LAYOUT:
            return Layout::create();
        case NodeKind::SCROLL_VIEW:
            return ScrollView::create();
        case NodeKind::SPRITE: {
            auto s = Sprite::create();
            if (spec.image && !s->setTexture(*spec.image)) imageMissing(spec, *spec.image);
            if (spec.flipX) s->setFlippedX(*spec.flipX);
            if (spec.flipY) s->setFlippedY(*spec.flipY);
            if (spec.blend) s->setBlendMode(*spec.blend);
            return s;
        }
        case NodeKind::IMAGE_VIEW: {
            auto iv = ImageView::create();
            if (spec.image && !iv->loadTexture(*spec.image)) imageMissing(spec, *spec.image);
            return iv;
        }
        case NodeKind::BUTTON: {
            auto b = Button::create();
            if (spec.normal && !b->loadTextureNormal(*spec.normal)) imageMissing(spec, *spec.normal);
            if (spec.pressed && !b->loadTexturePressed(*spec.pressed)) imageMissing(spec, *spec.pressed);
            if (spec.disabled && !b->loadTextureDisabled(*spec.disabled)) imageMissing(spec, *spec.disabled);
            if (spec.font) b->setTitleFontName(*spec.font);
            if (spec.fontSize) b->setTitleFontSize(*spec.fontSize);
            if (const auto& c = spec.textColor) b->setTitleColor(Color3B(c->r, c->g, c->b));
            if (spec.text) b->setTitleText(*spec.text);
            return b;
        }
        case NodeKind::TEXT: {
            auto t = Text::create();
            if (spec.font) t->setFontName(*spec.font);
            if (spec.fontSize) t->setFontSize(*spec.fontSize);
            if (spec.textColor) t->setTextColor(*spec.textColor);
            if (spec.hAlign) t->setTextHorizontalAlignment(*spec.hAlign);
            if (spec.vAlign) t->setTextVerticalAlignment(*spec.vAlign);
            if (spec.outline) t->enableOutline(spec.outline->color, spec.outline->width);
            if (spec.text) t->setString(*spec.text);
            return t;
        }
        case NodeKind::BITMAP_TEXT: {
            auto t = BitmapText::create();
            if (spec.font) t->setFntFile(*spec.font);
            if (spec.fontSize) t->setFontSize(*spec.fontSize);
            if (spec.textColor) t->setTextColor(*spec.textColor);
            if (spec.outline) t->enableOutline(spec.outline->color, spec.outline->width);
            if (spec.text) t->setString(*spec.text);
            return t;
        }
        case NodeKind::LOADING_BAR: {
            auto bar = LoadingBar::create();
            if (spec.image && !bar->loadTexture(*spec.image)) imageMissing(spec, *spec.image);
            if (spec.percent) bar->setPercent(*spec.percent);
            if (spec.barDirection) bar->setDirection(*spec.barDirection);
            return bar;
        }
        case NodeKind::LAYER_COLOR: {
            const Size visible = Director::getInstance().getVisibleSize();
            return LayerColor::create(Color4B(0, 0, 0, 255), visible.width, visible.height);
        }
        case NodeKind::PROGRESS_TIMER: {
            auto sprite = Sprite::create();
            if (spec.image && !sprite->setTexture(*spec.image)) imageMissing(spec, *spec.image);
            auto timer = ProgressTimer::create(sprite);
            if (!timer) return Node::create();
            if (spec.timerType) timer->setType(*spec.timerType);
            if (spec.reverse) timer->setReverseDirection(*spec.reverse);
            if (spec.midpoint) timer->setMidpoint(*spec.midpoint);
            if (spec.barChangeRate) timer->setBarChangeRate(*spec.barChangeRate);
            if (spec.percent) timer->setPercentage(*spec.percent);
            return timer;
        }
        case NodeKind::PARTICLE_SYSTEM: {
            if (auto ps = ParticleSystem::create(*spec.particleFile)) return ps;
            // A placeholder keeps the name, so lookups and positions still work.
            warn(spec, "particle file \"" + *spec.particleFile +
                           "\" not found or unreadable; loaded as a plain Node");
            return Node::create();
        }
    }
    return Node::create();
}

void Builder::applyCommon(Node& node, const NodeSpec& spec) {
    if (spec.name) node.setName(*spec.name);
    if (spec.tag) node.setTag(*spec.tag);
    if (spec.anchor) node.setAnchorPoint(*spec.anchor);
    if (spec.size) node.setContentSize(*spec.size);
    if (spec.scale) node.setScale(spec.scale->x, spec.scale->y);
    if (spec.rotation) node.setRotation(*spec.rotation);
    if (spec.position) node.setPosition(*spec.position);
    if (spec.visible) node.setVisible(*spec.visible);
    if (const auto& c = spec.color) {
        node.setColor(Color3B(c->r, c->g, c->b));
        if (spec.colorHasAlpha) node.setOpacity(c->a);
    }
    if (spec.opacity) node.setOpacity(*spec.opacity);
    if (spec.zOrder) node.setLocalZOrder(*spec.zOrder);
    if (spec.globalZOrder) node.setGlobalZOrder(*spec.globalZOrder);

    auto* w = dynamic_cast<Widget*>(&node);
    if (!w) return;
    if (spec.touchEnabled) w->setTouchEnabled(*spec.touchEnabled);
    if (spec.swallow) w->setSwallowTouches(*spec.swallow);
    if (spec.enabled) w->setEnabled(*spec.enabled);
    if (spec.bright) w->setBright(*spec.bright);
    auto* layout = dynamic_cast<Layout*>(w);
    if (!layout) return;
    if (const auto& c = spec.backgroundColor) {
        layout->setBackgroundColor(Color3B(c->r, c->g, c->b));
        if (spec.backgroundHasAlpha) layout->setBackgroundColorOpacity(c->a);
    }
    if (spec.backgroundOpacity) layout->setBackgroundColorOpacity(*spec.backgroundOpacity);
    if (spec.backgroundImage && !layout->setBackGroundImage(*spec.backgroundImage))
        imageMissing(spec, *spec.backgroundImage);
    if (spec.clipping) layout->setClippingEnabled(*spec.clipping);
}

}  // namespace

std::shared_ptr<Node> buildLayout(const NodeSpec& root, std::vector<std::string>& warnings) {
    return Builder(warnings).build(root, nullptr);
}

}  // namespace pf::detail
