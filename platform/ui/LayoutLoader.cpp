/*
 * Turns JSON text into a node tree and reports what went wrong on the way. The file's size is
 * checked before it is read, the text is parsed whole, and one Builder then walks the document
 * recursively: each node is created by type, given its fields and layout rule, and attached to its
 * parent before its children are built. The node and text counters span the whole walk, as does
 * the warnings list shared with the report. Bad fields cost a warning; an unusable document or one
 * with too many nodes yields an empty node and an error.
 */
#include "platform/ui/LayoutLoader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <string>

#include "platform/core/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/render/LayerColor.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ProgressTimer.h"
#include "platform/render/Sprite.h"
#include "platform/ui/BitmapText.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutRules.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/detail/JsonFields.h"

namespace pf {
namespace {

using detail::FieldReader;
using rapidjson::Value;

// Deeper trees are garbage or a mistake; stopping keeps the stack safe.
constexpr int kMaxDepth = 64;
// What a layout may hold: the largest shipped one (the store) has 294 nodes and
// 451 bytes of text. A text is drawn as one image, so its bytes cost time and
// memory at load; within these bounds a layout loads in milliseconds.
constexpr int kMaxNodes = 4096;
constexpr size_t kMaxTextBytes = 1024;
constexpr size_t kMaxAllTextBytes = 16 * 1024;
constexpr long long kMaxFileBytes = 1 << 20;

// These keys raise no warning on any type. A key that build or applyCommon starts to read must be
// added here too, or checkKeys will call it unknown. "comment" is accepted but never read, which
// leaves room for notes in a layout.
const std::set<std::string>& commonKeys() {
    static const std::set<std::string> keys = {
        "type",    "name",  "tag",         "position",     "percentPosition", "margin",
        "anchor",  "size",  "percentSize", "scale",        "rotation",        "visible",
        "opacity", "color", "zOrder",      "globalZOrder", "children",        "comment"};
    return keys;
}

// Kept apart from the common keys so that checkKeys can tell a misplaced widget field, which has
// no effect, from a misspelt one.
const std::set<std::string>& widgetKeys() {
    static const std::set<std::string> keys = {"touchEnabled", "swallow", "enabled", "bright"};
    return keys;
}

// Keys each type reads beyond the common ones.
const std::set<std::string>& typeKeys(const std::string& type) {
    // Returned for types that read only the common keys, such as Node and LayerColor.
    static const std::set<std::string> none;
    static const std::set<std::string> layout = {"backgroundColor", "backgroundOpacity", "backgroundImage",
                                                 "clipping"};
    static const std::set<std::string> scroll = {"backgroundColor", "backgroundOpacity", "backgroundImage",
                                                 "clipping",        "innerSize",         "bounce",
                                                 "inertia",         "direction"};
    static const std::set<std::string> sprite = {"image", "flipX", "flipY", "blend"};
    static const std::set<std::string> image = {"image"};
    static const std::set<std::string> button = {"normal", "pressed",  "disabled", "text",
                                                 "font",   "fontSize", "textColor"};
    static const std::set<std::string> text = {"text",   "font",   "fontSize", "textColor",
                                               "hAlign", "vAlign", "outline"};
    static const std::set<std::string> bitmap = {"text", "font", "fontSize", "textColor", "outline"};
    static const std::set<std::string> bar = {"image", "percent", "direction"};
    static const std::set<std::string> timer = {"image",     "percent",  "reverse",
                                                "timerType", "midpoint", "barChangeRate"};
    static const std::set<std::string> particles = {"file"};
    if (type == "Layout" || type == "Panel") return layout;
    if (type == "ScrollView") return scroll;
    if (type == "Sprite") return sprite;
    if (type == "ImageView") return image;
    if (type == "Button") return button;
    if (type == "Text") return text;
    if (type == "BitmapText") return bitmap;
    if (type == "LoadingBar") return bar;
    if (type == "ProgressTimer") return timer;
    if (type == "ParticleSystem") return particles;
    return none;
}

// Steers only the warnings of checkKeys; applyCommon finds out by dynamic_cast whether a node is a
// widget. A new widget type in create needs its name here, or its touch fields will work and still
// be reported as having no effect.
bool isWidgetType(const std::string& type) {
    return type == "Layout" || type == "Panel" || type == "ScrollView" || type == "ImageView" ||
           type == "Button" || type == "Text" || type == "BitmapText" || type == "LoadingBar";
}

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// Font sizes beyond this would make the font library render glyphs of absurd size.
constexpr float kMaxFontSize = 512.f;

// Nothing is returned for a missing size as well as for a bad one, so callers keep the node's
// default in both cases. A size of 512 passes; 0 and 513 are warned about and dropped.
std::optional<float> fontSize(const FieldReader& f) {
    auto n = f.number("fontSize");
    if (!n) return std::nullopt;
    if (*n > 0.f && *n <= kMaxFontSize) return n;
    f.warn("\"fontSize\" should be above 0 and at most " + std::to_string(static_cast<int>(kMaxFontSize)) +
           "; ignored");
    return std::nullopt;
}

struct Outline {
    Color4B color;
    float width;
};

// {"color": [r, g, b], "width": n}: width in design units, at most a few.
std::optional<Outline> outline(const FieldReader& f, std::vector<std::string>& warnings) {
    const Value* o = f.get("outline");
    if (!o) return std::nullopt;
    if (!o->IsObject()) {
        f.warn("\"outline\" should be {\"color\": [r, g, b], \"width\": n}; ignored");
        return std::nullopt;
    }
    // Reads the nested object under the node's own path, so warnings about its fields still name
    // the node they belong to.
    FieldReader of(*o, f.where(), warnings);
    // An outline without a width is one unit wide; one without a colour is opaque black. An empty
    // object therefore still gives a visible outline.
    const float width = of.number("width").value_or(1.f);
    // Phrased as the negation of the valid range so that a NaN, which fails every comparison, is
    // rejected too.
    if (!(width > 0.f && width <= 16.f)) {
        f.warn("the outline's \"width\" should be above 0 and at most 16; ignored");
        return std::nullopt;
    }
    return Outline{of.color("color").value_or(Color4B(0, 0, 0, 255)), width};
}

class Builder {
public:
    // Keeps a reference, not a copy: the vector must outlive the builder. One builder serves one
    // layout, since its counters are never reset.
    Builder(std::vector<std::string>& warnings) : warnings_(warnings) {}

    /// Builds the node described by v and, below it, its children. parent (may be
    /// null for the root) receives the node before its children are built, so
    /// percent rules see the final size of every parent.
    std::shared_ptr<Node> build(const Value& v, const std::string& where, Node* parent, int depth);
    /// Whether the tree had more nodes than a layout may hold (the rest were not built).
    bool tooLarge() const { return nodes_ > kMaxNodes; }

private:
    /// The "text" of f, unless it is longer than a text may be or the layout's texts
    /// together would be: then a warning, and the text is left out.
    std::optional<std::string> textField(const FieldReader& f);
    std::shared_ptr<Node> create(const std::string& type, const FieldReader& f);
    void applyCommon(Node& node, const FieldReader& f);
    void applyText(Text& text, const FieldReader& f);
    void finishType(Node& node, const std::string& type, const FieldReader& f);
    void checkKeys(const Value& v, const std::string& type, const FieldReader& f);

    std::vector<std::string>& warnings_;
    // Counts calls of build, the root included.
    int nodes_ = 0;
    // Bytes of the texts accepted so far, over all nodes.
    size_t textBytes_ = 0;
};

// A rejected text is not added to the total, so a shorter one later may still fit. With 16000
// bytes already accepted, a text of 400 would make 16400, above 16384, and is dropped, while a
// following one of 300 is kept.
std::optional<std::string> Builder::textField(const FieldReader& f) {
    auto s = f.string("text");
    if (!s) return s;
    if (s->size() > kMaxTextBytes) {
        f.warn("\"text\" holds " + std::to_string(s->size()) + " bytes, more than the " +
               std::to_string(kMaxTextBytes) + " a text may hold; ignored");
        return std::nullopt;
    }
    if (textBytes_ + s->size() > kMaxAllTextBytes) {
        f.warn("the layout's texts hold more than the " + std::to_string(kMaxAllTextBytes) +
               " bytes a layout may hold; this one is ignored");
        return std::nullopt;
    }
    textBytes_ += s->size();
    return s;
}

// The order of steps matters. Type and common fields come first so the node has its size and z
// order, then it joins the parent and its rule is applied, then its children are built against the
// result. What needs the finished content waits for finishType. v must be a JSON object; both
// callers check that.
std::shared_ptr<Node> Builder::build(const Value& v, const std::string& where, Node* parent, int depth) {
    ++nodes_;
    FieldReader f(v, where, warnings_);
    std::string type = f.string("type").value_or("Node");
    std::shared_ptr<Node> node = create(type, f);
    if (!node) {
        f.warn("unknown type " + quoted(type) + "; loaded as a plain Node");
        // The type is renamed as well, so checkKeys judges the fields by what a plain Node reads:
        // an "image" on an unknown type is reported as an unknown field.
        type = "Node";
        node = Node::create();
    }
    checkKeys(v, type, f);
    applyCommon(*node, f);

    // Each part of the rule is optional, and a part not given stays unset rather than becoming 0.
    // A margin of {"left": 10} fixes the left side and says nothing about the other three.
    LayoutRule rule;
    f.optionalPair("percentPosition", rule.percentX, rule.percentY);
    f.optionalPair("percentSize", rule.percentWidth, rule.percentHeight);
    if (const Value* m = f.get("margin")) {
        if (m->IsObject()) {
            FieldReader mf(*m, where, warnings_);
            rule.marginLeft = mf.number("left");
            rule.marginRight = mf.number("right");
            rule.marginTop = mf.number("top");
            rule.marginBottom = mf.number("bottom");
        } else {
            f.warn("\"margin\" should be {\"left\": .., \"top\": ..}; ignored");
        }
    }
    // Stored on the node, not just used once, so that relayout can apply it again for another
    // size.
    if (!rule.empty()) setLayoutRule(*node, rule);

    // The rule is measured against the parent, so the node must be attached first. The root has no
    // parent here: its rule is stored but not applied. The z order is passed on because
    // applyCommon has already set it.
    if (parent) {
        parent->addChild(node, node->getLocalZOrder());
        applyLayoutRule(*node);
    }
    // A scroll view's children are its content.
    Node* holder = node.get();
    // The children are handed this container as their parent, so it is also what their rules are
    // applied against.
    if (auto* sv = dynamic_cast<ScrollView*>(node.get())) holder = sv->getInnerContainer();

    if (const Value* kids = f.get("children")) {
        if (!kids->IsArray()) {
            f.warn("\"children\" should be an array; ignored");
        } else if (depth >= kMaxDepth) {
            f.warn("nested deeper than " + std::to_string(kMaxDepth) + " levels; the children are skipped");
        } else {
            std::set<std::string> names;
            int index = 0;
            for (const Value& kid : kids->GetArray()) {
                // Tested before each child on every level, so once the limit is passed the whole
                // recursion unwinds without building more. The node that passes it, number 4097,
                // is still built; loadFromString then discards the tree.
                if (tooLarge()) break;
                // Counts from 1 and includes skipped entries, so "(child 3)" is the third element
                // of the array in the file.
                ++index;
                if (!kid.IsObject()) {
                    f.warn("a child that is not an object was skipped");
                    continue;
                }
                // The name is read straight from the JSON because the child's path must be known
                // before its own reader exists. A name of the wrong type counts as none here.
                std::string name;
                auto n = kid.FindMember("name");
                if (n != kid.MemberEnd() && n->value.IsString()) name = n->value.GetString();
                const std::string label = name.empty() ? "(child " + std::to_string(index) + ")" : name;
                // The root's path is empty and adds no slash: a child "Top" gets the path "Top",
                // and its child "BtnPause" gets "Top/BtnPause".
                const std::string childWhere = where.empty() ? label : where + "/" + label;
                // insert reports false for a name already seen among these siblings. The second
                // child is built all the same; the same name under another parent is no clash.
                if (!name.empty() && !names.insert(name).second)
                    f.warn("two children are named " + quoted(name) + "; lookups find the first");
                // The root has depth 0, so nodes exist down to depth 64, and the children of a
                // node at that depth are skipped.
                build(kid, childWhere, holder, depth + 1);
            }
        }
    }
    finishType(*node, type, f);
    return node;
}

// Makes the node and reads the fields peculiar to its type, leaving the shared ones to
// applyCommon. A missing image costs a warning but the node is kept, so its name and place in the
// tree survive. Null stands for an unknown type, which build replaces. A type added here also
// needs its fields in typeKeys.
std::shared_ptr<Node> Builder::create(const std::string& type, const FieldReader& f) {
    if (type == "Node") return Node::create();
    if (type == "Layout" || type == "Panel") return Layout::create();
    if (type == "ScrollView") return ScrollView::create();
    if (type == "Sprite") {
        auto s = Sprite::create();
        if (auto image = f.string("image"); image && !s->setTexture(*image))
            f.warn("image " + quoted(*image) + " not found");
        if (auto b = f.boolean("flipX")) s->setFlippedX(*b);
        if (auto b = f.boolean("flipY")) s->setFlippedY(*b);
        if (auto b = f.word("blend", {"alpha", "additive"}))
            s->setBlendMode(*b == "additive" ? BlendMode::ADDITIVE : BlendMode::ALPHA);
        return s;
    }
    if (type == "ImageView") {
        auto iv = ImageView::create();
        if (auto image = f.string("image"); image && !iv->loadTexture(*image))
            f.warn("image " + quoted(*image) + " not found");
        return iv;
    }
    if (type == "Button") {
        auto b = Button::create();
        if (auto s = f.string("normal"); s && !b->loadTextureNormal(*s))
            f.warn("image " + quoted(*s) + " not found");
        if (auto s = f.string("pressed"); s && !b->loadTexturePressed(*s))
            f.warn("image " + quoted(*s) + " not found");
        if (auto s = f.string("disabled"); s && !b->loadTextureDisabled(*s))
            f.warn("image " + quoted(*s) + " not found");
        if (auto s = f.string("font")) b->setTitleFontName(*s);
        if (auto n = fontSize(f)) b->setTitleFontSize(*n);
        // A title has no alpha of its own, so a fourth component of "textColor" is dropped. Text
        // and BitmapText pass the full colour on.
        if (auto c = f.color("textColor")) b->setTitleColor(Color3B(c->r, c->g, c->b));
        if (auto s = textField(f)) b->setTitleText(*s);
        return b;
    }
    if (type == "Text") {
        auto t = Text::create();
        applyText(*t, f);
        return t;
    }
    if (type == "BitmapText") {
        auto t = BitmapText::create();
        if (auto s = f.string("font")) t->setFntFile(*s);
        if (auto n = fontSize(f)) t->setFontSize(*n);
        if (auto c = f.color("textColor")) t->setTextColor(*c);
        if (auto o = outline(f, warnings_)) t->enableOutline(o->color, o->width);
        if (auto s = textField(f)) t->setString(*s);
        return t;
    }
    if (type == "LoadingBar") {
        auto bar = LoadingBar::create();
        if (auto image = f.string("image"); image && !bar->loadTexture(*image))
            f.warn("image " + quoted(*image) + " not found");
        if (auto p = f.number("percent")) bar->setPercent(*p);
        if (auto d = f.word("direction", {"left", "right"}))
            bar->setDirection(*d == "right" ? LoadingBar::Direction::RIGHT : LoadingBar::Direction::LEFT);
        return bar;
    }
    // Starts as opaque black over the whole visible area. applyCommon runs afterwards, so "size",
    // "color" and "opacity" in the layout replace these defaults.
    if (type == "LayerColor") {
        const Size visible = Director::getInstance().getVisibleSize();
        return LayerColor::create(Color4B(0, 0, 0, 255), visible.width, visible.height);
    }
    if (type == "ProgressTimer") {
        auto sprite = Sprite::create();
        if (auto image = f.string("image"); image && !sprite->setTexture(*image))
            f.warn("image " + quoted(*image) + " not found");
        auto timer = ProgressTimer::create(sprite);
        // build sees a node and keeps the type name, so the timer's fields are not reported as
        // unknown on this plain Node. The same holds for the ParticleSystem fallbacks below.
        if (!timer) return Node::create();
        if (auto t = f.word("timerType", {"radial", "bar"}))
            timer->setType(*t == "bar" ? ProgressTimer::Type::BAR : ProgressTimer::Type::RADIAL);
        if (auto b = f.boolean("reverse")) timer->setReverseDirection(*b);
        if (auto m = f.vec2("midpoint")) timer->setMidpoint(*m);
        if (auto r = f.vec2("barChangeRate")) timer->setBarChangeRate(*r);
        if (auto p = f.number("percent")) timer->setPercentage(*p);
        return timer;
    }
    if (type == "ParticleSystem") {
        auto file = f.string("file");
        if (!file) {
            f.warn("a ParticleSystem needs a \"file\"; loaded as a plain Node");
            return Node::create();
        }
        if (auto ps = ParticleSystem::create(*file)) return ps;
        // A placeholder keeps the name, so lookups and positions still work.
        f.warn("particle file " + quoted(*file) + " not found or unreadable; loaded as a plain Node");
        return Node::create();
    }
    return nullptr;
}

// Absent fields leave the label's defaults alone. In both alignments the two outer words are
// tested and the remaining one, "center", falls to the last branch.
void Builder::applyText(Text& text, const FieldReader& f) {
    if (auto s = f.string("font")) text.setFontName(*s);
    if (auto n = fontSize(f)) text.setFontSize(*n);
    if (auto c = f.color("textColor")) text.setTextColor(*c);
    if (auto a = f.word("hAlign", {"left", "center", "right"}))
        text.setTextHorizontalAlignment(*a == "left"    ? TextHAlignment::LEFT
                                        : *a == "right" ? TextHAlignment::RIGHT
                                                        : TextHAlignment::CENTER);
    if (auto a = f.word("vAlign", {"top", "center", "bottom"}))
        text.setTextVerticalAlignment(*a == "top"      ? TextVAlignment::TOP
                                      : *a == "bottom" ? TextVAlignment::BOTTOM
                                                       : TextVAlignment::CENTER);
    if (auto o = outline(f, warnings_)) text.enableOutline(o->color, o->width);
    if (auto s = textField(f)) text.setString(*s);
}

// Where two fields set the same property the later line wins: "opacity" comes after "color" and so
// overrides the alpha given there. Everything here happens before the node is attached and before
// its layout rule is applied.
void Builder::applyCommon(Node& node, const FieldReader& f) {
    if (auto s = f.string("name")) node.setName(*s);
    if (auto t = f.integer("tag")) node.setTag(*t);
    if (auto a = f.vec2("anchor")) node.setAnchorPoint(*a);
    if (auto s = f.size("size")) node.setContentSize(*s);
    if (auto s = f.scale("scale")) node.setScale(s->x, s->y);
    if (auto r = f.number("rotation")) node.setRotation(*r);
    if (auto p = f.vec2("position")) node.setPosition(*p);
    if (auto v = f.boolean("visible")) node.setVisible(*v);
    bool hasAlpha = false;
    // hasAlpha tells a colour with a fourth component from one without. Without it the opacity is
    // left as it was, instead of being forced to the alpha the reader filled in.
    if (auto c = f.color("color", &hasAlpha)) {
        node.setColor(Color3B(c->r, c->g, c->b));
        if (hasAlpha) node.setOpacity(c->a);
    }
    // Clamped before the cast, since converting a float outside the range of uint8_t is undefined.
    // Adding 0.5 rounds to nearest: 127.6 becomes 128, and 300 is clamped to 255, where 255.5
    // truncates to 255.
    if (auto o = f.number("opacity"))
        node.setOpacity(static_cast<uint8_t>(std::clamp(*o, 0.f, 255.f) + 0.5f));
    if (auto z = f.integer("zOrder")) node.setLocalZOrder(*z);
    if (auto z = f.number("globalZOrder")) node.setGlobalZOrder(*z);

    // The fields from here on exist only on widgets; on other nodes they are not read, and
    // checkKeys has already warned about them.
    auto* w = dynamic_cast<Widget*>(&node);
    if (!w) return;
    if (auto b = f.boolean("touchEnabled")) w->setTouchEnabled(*b);
    if (auto b = f.boolean("swallow")) w->setSwallowTouches(*b);
    if (auto b = f.boolean("enabled")) w->setEnabled(*b);
    if (auto b = f.boolean("bright")) w->setBright(*b);
    if (auto* layout = dynamic_cast<Layout*>(w)) {
        bool bgAlpha = false;
        // Giving a colour also switches the fill on. "backgroundOpacity" overrides the colour's
        // alpha as it comes later, but on its own it draws nothing, because the fill stays off.
        if (auto c = f.color("backgroundColor", &bgAlpha)) {
            layout->setBackgroundColor(Color3B(c->r, c->g, c->b));
            if (bgAlpha) layout->setBackgroundColorOpacity(c->a);
        }
        if (auto o = f.number("backgroundOpacity"))
            layout->setBackgroundColorOpacity(static_cast<uint8_t>(std::clamp(*o, 0.f, 255.f) + 0.5f));
        if (auto s = f.string("backgroundImage"); s && !layout->setBackGroundImage(*s))
            f.warn("image " + quoted(*s) + " not found");
        if (auto c = f.boolean("clipping")) layout->setClippingEnabled(*c);
    }
}

// Runs after the children are in the inner container. The jump to the top comes last because the
// top position depends on the direction and inner size set just before.
void Builder::finishType(Node& node, const std::string& type, const FieldReader& f) {
    auto* sv = dynamic_cast<ScrollView*>(&node);
    if (!sv || type != "ScrollView") return;
    if (auto d = f.word("direction", {"vertical", "none"}))
        sv->setDirection(*d == "none" ? ScrollView::Direction::NONE : ScrollView::Direction::VERTICAL);
    if (auto b = f.boolean("bounce")) sv->setBounceEnabled(*b);
    if (auto b = f.boolean("inertia")) sv->setInertiaScrollEnabled(*b);
    if (auto s = f.size("innerSize")) sv->setInnerContainerSize(*s);
    sv->jumpToTop();
}

// Only warns and changes nothing, so a layout with unknown fields still loads. It is called after
// an unknown type has become "Node", so the type named in a warning is the one really built.
void Builder::checkKeys(const Value& v, const std::string& type, const FieldReader& f) {
    const auto& own = typeKeys(type);
    const bool widget = isWidgetType(type);
    for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
        // Built with the explicit length because a JSON string may contain a zero character, which
        // would cut a plain C string short.
        const std::string key(it->name.GetString(), it->name.GetStringLength());
        if (commonKeys().count(key) || own.count(key)) continue;
        if (widgetKeys().count(key)) {
            if (!widget) f.warn(quoted(key) + " has no effect on a " + type);
            continue;
        }
        f.warn("unknown field " + quoted(key) + " for a " + type);
    }
}

// "line 3, column 7" of a byte offset, for parse errors people can find.
std::string lineAndColumn(const std::string& text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Gives every failure the same shape, with an empty node as root, so callers can use the tree
// without a null check.
LayoutReport failed(std::string error) {
    LayoutReport r;
    r.root = Node::create();
    r.error = std::move(error);
    return r;
}

}  // namespace

// Accepts JSON with comments and trailing commas, as layouts are edited by hand. The parser needs
// no recursion, and the recursion in build is bounded by kMaxDepth.
LayoutReport LayoutLoader::loadFromString(const std::string& json) {
    if (json.empty()) return failed("file is empty");
    rapidjson::Document doc;
    // Iterative parsing: a garbage file of nested brackets cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseCommentsFlag |
              rapidjson::kParseTrailingCommasFlag>(json.c_str(), json.size());
    if (doc.HasParseError())
        return failed(lineAndColumn(json, doc.GetErrorOffset()) + ": " +
                      rapidjson::GetParseError_En(doc.GetParseError()));
    if (!doc.IsObject()) return failed("the top level is not a JSON object (a node)");

    LayoutReport report;
    Builder builder(report.warnings);
    report.root = builder.build(doc, std::string(), nullptr, 0);
    // The partial tree and its warnings are dropped in favour of a fresh failure report, so a
    // caller never gets half a layout. Exactly 4096 nodes still load.
    if (builder.tooLarge())
        return failed("it holds more than the " + std::to_string(kMaxNodes) + " nodes a layout may hold");
    return report;
}

LayoutReport LayoutLoader::loadWithReport(const std::string& path) {
    FileUtils& files = FileUtils::getInstance();
    // The size is asked for first so that an oversized file is refused without being read into
    // memory. A negative size means the file was not found. A size of 0 passes on to
    // loadFromString, which reports it as empty.
    const long long size = files.getFileSize(path);
    if (size < 0) return failed("file not found");
    if (size > kMaxFileBytes)
        return failed("the file holds " + std::to_string(size) + " bytes, more than the " +
                      std::to_string(kMaxFileBytes) + " a layout may hold");
    return loadFromString(files.getStringFromFile(path));
}

std::shared_ptr<Node> LayoutLoader::load(const std::string& path) {
    LayoutReport report = loadWithReport(path);
    if (!report.error.empty()) std::fprintf(stderr, "layout %s: %s\n", path.c_str(), report.error.c_str());
    return report.root;
}

// The root's size must be set first, as the rules below it are worked out from their parents'
// sizes downwards.
void LayoutLoader::relayout(Node& root, const Size& size) {
    root.setContentSize(size);
    applyLayoutRulesBelow(root);
}

}  // namespace pf
