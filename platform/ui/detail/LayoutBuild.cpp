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
#include "platform/ui/detail/LayoutPlan.h"

namespace pf::detail {
namespace {

// Walks a NodePlan tree depth first: build() makes one node, fits it and attaches it, then calls
// itself for the children. A picture or file that cannot be loaded costs a warning, not the node,
// so the tree keeps its shape. Recursion goes as deep as the plan, which Reader::read() in
// LayoutRead.cpp keeps to 64 levels below the root.
class Builder {
public:
    explicit Builder(std::vector<std::string>& warnings) : warnings_(warnings) {}

    std::shared_ptr<Node> build(const NodePlan& plan, Node* parent);

private:
    std::shared_ptr<Node> create(const NodePlan& plan);
    void applyCommon(Node& node, const NodePlan& plan);
    void warn(const NodePlan& plan, const std::string& what);
    void imageMissing(const NodePlan& plan, const std::string& image) {
        warn(plan, "image \"" + image + "\" not found");
    }

    std::vector<std::string>& warnings_;
};

// Gives messages such as: node "Top/BtnPause": image "a.png" not found. The root has an empty path
// and shows as (root).
void Builder::warn(const NodePlan& plan, const std::string& what) {
    warnings_.push_back("node \"" + (plan.where.empty() ? std::string("(root)") : plan.where) +
                        "\": " + what);
}

// parent is null for the root, which then gets its rule set but not applied, as there is no parent
// to measure against.
std::shared_ptr<Node> Builder::build(const NodePlan& plan, Node* parent) {
    std::shared_ptr<Node> node = create(plan);
    if (!node) node = Node::create();  // a widget whose init failed still holds its place
    // Comes before addChild(), because the z-order passed there is read back from the node.
    applyCommon(*node, plan);
    if (!plan.rule.empty()) setLayoutRule(*node, plan.rule);
    if (parent) {
        parent->addChild(node, node->getLocalZOrder());
        // Needs the parent, so it runs once the node is attached, and before the children, whose
        // own percentages depend on this node's size.
        applyLayoutRule(*node);
    }
    // A scroll view's children are its content.
    auto* sv = plan.kind == NodeKind::SCROLL_VIEW ? dynamic_cast<ScrollView*>(node.get()) : nullptr;
    // When the scroll view could not be made, the plain Node in its place fails the cast and holds
    // the children itself.
    Node* holder = sv ? sv->getInnerContainer() : node.get();
    for (const NodePlan& kid : plan.children) build(kid, holder);
    // Set once the content is in. jumpToTop() is last, so it works with the final inner size and
    // direction.
    if (sv) {
        if (plan.scrollDirection) sv->setDirection(*plan.scrollDirection);
        if (plan.bounce) sv->setBounceEnabled(*plan.bounce);
        if (plan.inertia) sv->setInertiaScrollEnabled(*plan.inertia);
        if (plan.innerSize) sv->setInnerContainerSize(*plan.innerSize);
        sv->jumpToTop();
    }
    return node;
}

// Makes the node and sets what only its kind has; applyCommon() does the rest. A field left empty
// in the plan is not touched, so the class's own default stays.
std::shared_ptr<Node> Builder::create(const NodePlan& plan) {
    switch (plan.kind) {
        case NodeKind::NODE:
            return Node::create();
        case NodeKind::LAYOUT:
            return Layout::create();
        case NodeKind::SCROLL_VIEW:
            return ScrollView::create();
        case NodeKind::SPRITE: {
            auto s = Sprite::create();
            if (plan.image && !s->setTexture(*plan.image)) imageMissing(plan, *plan.image);
            if (plan.flipX) s->setFlippedX(*plan.flipX);
            if (plan.flipY) s->setFlippedY(*plan.flipY);
            if (plan.blend) s->setBlendMode(*plan.blend);
            return s;
        }
        case NodeKind::IMAGE_VIEW: {
            auto iv = ImageView::create();
            if (plan.image && !iv->loadTexture(*plan.image)) imageMissing(plan, *plan.image);
            return iv;
        }
        case NodeKind::BUTTON: {
            auto b = Button::create();
            if (plan.normal && !b->loadTextureNormal(*plan.normal)) imageMissing(plan, *plan.normal);
            if (plan.pressed && !b->loadTexturePressed(*plan.pressed)) imageMissing(plan, *plan.pressed);
            if (plan.disabled && !b->loadTextureDisabled(*plan.disabled)) imageMissing(plan, *plan.disabled);
            if (plan.font) b->setTitleFontName(*plan.font);
            if (plan.fontSize) b->setTitleFontSize(*plan.fontSize);
            // The title takes no alpha, so a fourth component of the colour is dropped here.
            if (const auto& c = plan.textColor) b->setTitleColor(Color3B(c->r, c->g, c->b));
            if (plan.text) b->setTitleText(*plan.text);
            return b;
        }
        case NodeKind::TEXT: {
            auto t = Text::create();
            if (plan.font) t->setFontName(*plan.font);
            if (plan.fontSize) t->setFontSize(*plan.fontSize);
            if (plan.textColor) t->setTextColor(*plan.textColor);
            if (plan.hAlign) t->setTextHorizontalAlignment(*plan.hAlign);
            if (plan.vAlign) t->setTextVerticalAlignment(*plan.vAlign);
            if (plan.outline) t->enableOutline(plan.outline->color, plan.outline->width);
            // The string goes in last, so setString() finds the final font, size, colour,
            // alignment and outline.
            if (plan.text) t->setString(*plan.text);
            return t;
        }
        case NodeKind::BITMAP_TEXT: {
            auto t = BitmapText::create();
            if (plan.font) t->setFntFile(*plan.font);
            if (plan.fontSize) t->setFontSize(*plan.fontSize);
            if (plan.textColor) t->setTextColor(*plan.textColor);
            if (plan.outline) t->enableOutline(plan.outline->color, plan.outline->width);
            if (plan.text) t->setString(*plan.text);
            return t;
        }
        case NodeKind::LOADING_BAR: {
            auto bar = LoadingBar::create();
            if (plan.image && !bar->loadTexture(*plan.image)) imageMissing(plan, *plan.image);
            if (plan.percent) bar->setPercent(*plan.percent);
            if (plan.barDirection) bar->setDirection(*plan.barDirection);
            return bar;
        }
        case NodeKind::LAYER_COLOR: {
            // Starts as opaque black over the whole visible area; applyCommon() then puts the
            // plan's own size and colour over it, if it has them.
            const Size visible = Director::getInstance().getVisibleSize();
            return LayerColor::create(Color4B(0, 0, 0, 255), visible.width, visible.height);
        }
        case NodeKind::PROGRESS_TIMER: {
            auto sprite = Sprite::create();
            if (plan.image && !sprite->setTexture(*plan.image)) imageMissing(plan, *plan.image);
            // The timer is made around this sprite, so the image is set on it first. Without a
            // timer a plain Node keeps the place.
            auto timer = ProgressTimer::create(sprite);
            if (!timer) return Node::create();
            if (plan.timerType) timer->setType(*plan.timerType);
            if (plan.reverse) timer->setReverseDirection(*plan.reverse);
            if (plan.midpoint) timer->setMidpoint(*plan.midpoint);
            if (plan.barChangeRate) timer->setBarChangeRate(*plan.barChangeRate);
            if (plan.percent) timer->setPercentage(*plan.percent);
            return timer;
        }
        case NodeKind::PARTICLE_SYSTEM: {
            // The reader turns a particle system without a file into a NODE, so particleFile is
            // set for this kind. A plan made by other means has to keep to that.
            if (auto ps = ParticleSystem::create(*plan.particleFile)) return ps;
            // A placeholder keeps the name, so lookups and positions still work.
            warn(plan, "particle file \"" + *plan.particleFile +
                           "\" not found or unreadable; loaded as a plain Node");
            return Node::create();
        }
    }
    return Node::create();
}

void Builder::applyCommon(Node& node, const NodePlan& plan) {
    if (plan.name) node.setName(*plan.name);
    if (plan.tag) node.setTag(*plan.tag);
    if (plan.anchor) node.setAnchorPoint(*plan.anchor);
    // On a widget this also turns adaptSize_ off, so a size in the file beats the natural size of
    // the picture loaded in create().
    if (plan.size) node.setContentSize(*plan.size);
    if (plan.scale) node.setScale(plan.scale->x, plan.scale->y);
    if (plan.rotation) node.setRotation(*plan.rotation);
    if (plan.position) node.setPosition(*plan.position);
    if (plan.visible) node.setVisible(*plan.visible);
    if (const auto& c = plan.color) {
        node.setColor(Color3B(c->r, c->g, c->b));
        // Alpha counts only if the file gave one; a colour without it leaves the opacity alone. An
        // explicit opacity comes after and wins: [255, 0, 0, 128] with opacity 200 ends at 200.
        if (plan.colorHasAlpha) node.setOpacity(c->a);
    }
    if (plan.opacity) node.setOpacity(*plan.opacity);
    if (plan.zOrder) node.setLocalZOrder(*plan.zOrder);
    if (plan.globalZOrder) node.setGlobalZOrder(*plan.globalZOrder);

    auto* w = dynamic_cast<Widget*>(&node);
    if (!w) return;
    if (plan.touchEnabled) w->setTouchEnabled(*plan.touchEnabled);
    if (plan.swallow) w->setSwallowTouches(*plan.swallow);
    // setEnabled() sets bright as well, so bright has to follow it: enabled true with bright false
    // gives a working widget that looks disabled. The other way round, the bright field would be
    // lost.
    if (plan.enabled) w->setEnabled(*plan.enabled);
    if (plan.bright) w->setBright(*plan.bright);
    auto* layout = dynamic_cast<Layout*>(w);
    if (!layout) return;
    if (const auto& c = plan.backgroundColor) {
        layout->setBackgroundColor(Color3B(c->r, c->g, c->b));
        if (plan.backgroundHasAlpha) layout->setBackgroundColorOpacity(c->a);
    }
    // Same precedence as for the node's colour: backgroundOpacity beats the alpha of
    // backgroundColor.
    if (plan.backgroundOpacity) layout->setBackgroundColorOpacity(*plan.backgroundOpacity);
    if (plan.backgroundImage && !layout->setBackGroundImage(*plan.backgroundImage))
        imageMissing(plan, *plan.backgroundImage);
    if (plan.clipping) layout->setClippingEnabled(*plan.clipping);
}

}  // namespace

// The caller owns the returned tree, which is not attached to any parent yet.
std::shared_ptr<Node> buildLayout(const NodePlan& root, std::vector<std::string>& warnings) {
    return Builder(warnings).build(root, nullptr);
}

}  // namespace pf::detail
