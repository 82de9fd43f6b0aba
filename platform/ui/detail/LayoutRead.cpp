// Reads a layout's JSON into NodePlans: every field checked, every problem a
// warning, the limits of what a layout may hold enforced. Nothing is built here.
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <set>
#include <string>

#include "platform/ui/detail/JsonFields.h"
#include "platform/ui/detail/LayoutPlan.h"

namespace pf::detail {
namespace {

using rapidjson::Value;

// Deeper trees are garbage or a mistake; stopping keeps the stack safe.
constexpr int kMaxDepth = 64;
// What a layout may hold: the largest shipped one (the store) has 294 nodes and
// 451 bytes of text. A text is drawn as one image, so its bytes cost time and
// memory at load; within these bounds a layout loads in milliseconds.
constexpr int kMaxNodes = 4096;
// Counted in bytes, not letters: 1024 bytes are 1024 ASCII letters but only 512 letters of two
// UTF-8 bytes each.
constexpr size_t kMaxTextBytes = 1024;
// Shared by all texts of one layout: 16 texts of the full 1024 bytes use it up exactly.
constexpr size_t kMaxAllTextBytes = 16 * 1024;
// Font sizes beyond this would make the font library render glyphs of absurd size.
constexpr float kMaxFontSize = 512.f;

// Keys accepted on a node of any type. A new field that readCommon() reads for all kinds has to be
// added here too, or checkKeys() calls it unknown. "comment" is accepted but never read, so a file
// can carry notes.
const std::set<std::string>& commonKeys() {
    static const std::set<std::string> keys = {
        "type",    "name",  "tag",         "position",     "percentPosition", "margin",
        "anchor",  "size",  "percentSize", "scale",        "rotation",        "visible",
        "opacity", "color", "zOrder",      "globalZOrder", "children",        "comment"};
    return keys;
}

const std::set<std::string>& widgetKeys() {
    static const std::set<std::string> keys = {"touchEnabled", "swallow", "enabled", "bright"};
    return keys;
}

struct TypeName {
    const char* name;
    NodeKind kind;
};
// Names match exactly, capitals included. "Panel" is a second name for a Layout.
const TypeName kTypes[] = {
    {"Node", NodeKind::NODE},
    {"Layout", NodeKind::LAYOUT},
    {"Panel", NodeKind::LAYOUT},
    {"ScrollView", NodeKind::SCROLL_VIEW},
    {"Sprite", NodeKind::SPRITE},
    {"ImageView", NodeKind::IMAGE_VIEW},
    {"Button", NodeKind::BUTTON},
    {"Text", NodeKind::TEXT},
    {"BitmapText", NodeKind::BITMAP_TEXT},
    {"LoadingBar", NodeKind::LOADING_BAR},
    {"LayerColor", NodeKind::LAYER_COLOR},
    {"ProgressTimer", NodeKind::PROGRESS_TIMER},
    {"ParticleSystem", NodeKind::PARTICLE_SYSTEM},
};

// Keys each kind reads beyond the common ones.
const std::set<std::string>& kindKeys(NodeKind kind) {
    // Each set has to match what readKind(), readCommon() or readScrollView() reads for the kind:
    // a key missing here is still read, but draws an "unknown field" warning. The sets are static,
    // so the returned reference stays valid after the call.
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
    switch (kind) {
        case NodeKind::LAYOUT:
            return layout;
        case NodeKind::SCROLL_VIEW:
            return scroll;
        case NodeKind::SPRITE:
            return sprite;
        case NodeKind::IMAGE_VIEW:
            return image;
        case NodeKind::BUTTON:
            return button;
        case NodeKind::TEXT:
            return text;
        case NodeKind::BITMAP_TEXT:
            return bitmap;
        case NodeKind::LOADING_BAR:
            return bar;
        case NodeKind::PROGRESS_TIMER:
            return timer;
        case NodeKind::PARTICLE_SYSTEM:
            return particles;
        default:
            return none;
    }
}

// Decides whether readCommon() reads the widget fields. Builder::applyCommon() tests the real node
// by a cast, so a new widget class needs its kind added here as well.
bool isWidget(NodeKind kind) {
    return kind == NodeKind::LAYOUT || kind == NodeKind::SCROLL_VIEW || kind == NodeKind::IMAGE_VIEW ||
           kind == NodeKind::BUTTON || kind == NodeKind::TEXT || kind == NodeKind::BITMAP_TEXT ||
           kind == NodeKind::LOADING_BAR;
}

// A scroll view counts as a layout, so it gets the background and clipping fields too.
bool isLayout(NodeKind kind) {
    return kind == NodeKind::LAYOUT || kind == NodeKind::SCROLL_VIEW;
}

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

std::optional<uint8_t> opacity(std::optional<float> o) {
    if (!o) return std::nullopt;
    return static_cast<uint8_t>(std::clamp(*o, 0.f, 255.f) + 0.5f);
}

// Turns one JSON tree into one NodePlan tree. The node and text counts run over the whole tree, so
// a Reader serves a single layout. Fields that fail a check stay empty and leave a warning; only
// too many nodes make the layout unusable, which the caller finds out with tooLarge().
class Reader {
public:
    explicit Reader(std::vector<std::string>& warnings) : warnings_(warnings) {}

    /// Reads the node v and, below it, its children into plan.
    void read(const Value& v, std::string where, NodePlan& plan, int depth);
    /// Whether the tree had more nodes than a layout may hold (the rest were not read).
    bool tooLarge() const { return nodes_ > kMaxNodes; }
    int nodes() const { return nodes_; }

private:
    /// The "text" of f, unless it is longer than a text may be or the layout's texts
    /// together would be: then a warning, and the text is left out.
    std::optional<std::string> textField(const FieldReader& f);
    std::optional<float> fontSize(const FieldReader& f);
    std::optional<OutlinePlan> outline(const FieldReader& f);
    void readCommon(NodePlan& plan, const FieldReader& f);
    void readKind(NodePlan& plan, const FieldReader& f);
    void readScrollView(NodePlan& plan, const FieldReader& f);
    void checkKeys(const Value& v, NodeKind kind, const std::string& type, const FieldReader& f);

    std::vector<std::string>& warnings_;
    // Counts each node read, root included. It passes kMaxNodes by one at most, as the loops in
    // read() stop then.
    int nodes_ = 0;
    // Bytes of the texts accepted so far in the whole layout; refused ones are not counted.
    size_t textBytes_ = 0;
};

// Both limits drop the whole text rather than cut it. A refused text uses up nothing, so a shorter
// one later may still fit: with 16000 bytes taken, 500 more are refused, but 300 after that bring
// the sum to 16300.
std::optional<std::string> Reader::textField(const FieldReader& f) {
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

// 512 is accepted, 0 and 513 are not; the text then keeps its class's default size.
std::optional<float> Reader::fontSize(const FieldReader& f) {
    auto n = f.number("fontSize");
    if (!n) return std::nullopt;
    if (*n > 0.f && *n <= kMaxFontSize) return n;
    f.warn("\"fontSize\" should be above 0 and at most " + std::to_string(static_cast<int>(kMaxFontSize)) +
           "; ignored");
    return std::nullopt;
}

// {"color": [r, g, b], "width": n}: width in design units, at most a few.
std::optional<OutlinePlan> Reader::outline(const FieldReader& f) {
    const Value* o = f.get("outline");
    if (!o) return std::nullopt;
    if (!o->IsObject()) {
        f.warn("\"outline\" should be {\"color\": [r, g, b], \"width\": n}; ignored");
        return std::nullopt;
    }
    FieldReader of(*o, f.where(), warnings_);
    // A missing width means 1. One out of range drops the whole outline, colour included, and the
    // negated test below would refuse a NaN too.
    const float width = of.number("width").value_or(1.f);
    if (!(width > 0.f && width <= 16.f)) {
        f.warn("the outline's \"width\" should be above 0 and at most 16; ignored");
        return std::nullopt;
    }
    return OutlinePlan{of.color("color").value_or(Color4B(0, 0, 0, 255)), width};
}

// The order of the steps counts: readKind() may change plan.kind, readCommon() depends on the
// result, and where is moved away only at the end because the labels of the children need it.
void Reader::read(const Value& v, std::string where, NodePlan& plan, int depth) {
    ++nodes_;
    FieldReader f(v, where, warnings_);
    std::string type = f.string("type").value_or("Node");
    auto known =
        std::find_if(std::begin(kTypes), std::end(kTypes), [&](const TypeName& t) { return type == t.name; });
    if (known == std::end(kTypes)) {
        f.warn("unknown type " + quoted(type) + "; loaded as a plain Node");
        type = "Node";
        plan.kind = NodeKind::NODE;
    } else {
        plan.kind = known->kind;
    }
    // Keys are checked against the declared type, also when it is built as a plain node.
    const NodeKind declared = plan.kind;
    // A ParticleSystem without a usable file becomes a NODE in here; declared still lets its
    // "file" key pass the check.
    readKind(plan, f);
    checkKeys(v, declared, type, f);
    readCommon(plan, f);

    if (const Value* kids = f.get("children")) {
        if (!kids->IsArray()) {
            f.warn("\"children\" should be an array; ignored");
        } else if (depth >= kMaxDepth) {
            // The root is depth 0, so a node at depth 64 is still read and only its children are
            // left out.
            f.warn("nested deeper than " + std::to_string(kMaxDepth) + " levels; the children are skipped");
        } else {
            std::set<std::string> names;
            int index = 0;
            plan.children.reserve(kids->Size());
            for (const Value& kid : kids->GetArray()) {
                // Once the limit is passed, the loops at all levels end here, and readLayout()
                // refuses the layout.
                if (tooLarge()) break;
                // Counts skipped entries too, so "(child 3)" is the third entry of the array,
                // starting from 1.
                ++index;
                if (!kid.IsObject()) {
                    f.warn("a child that is not an object was skipped");
                    continue;
                }
                std::string name;
                // Looked up without FieldReader, because readCommon() will read the same name in
                // the child's own read and warn there if it is no string.
                auto n = kid.FindMember("name");
                if (n != kid.MemberEnd() && n->value.IsString()) name = n->value.GetString();
                const std::string label = name.empty() ? "(child " + std::to_string(index) + ")" : name;
                // A repeated name is only reported; the second child is read like the first.
                // Unnamed children are not compared.
                if (!name.empty() && !names.insert(name).second)
                    f.warn("two children are named " + quoted(name) + "; lookups find the first");
                // The child is filled in place. Reading it adds to its own children, not to this
                // vector, so the reference from back() holds throughout the call.
                plan.children.emplace_back();
                // Paths leave the root out: a child "BtnPause" of "Top" is "Top/BtnPause", and an
                // unnamed second child is "Top/(child 2)".
                read(kid, where.empty() ? label : where + "/" + label, plan.children.back(), depth + 1);
            }
        }
    }
    if (plan.kind == NodeKind::SCROLL_VIEW) readScrollView(plan, f);
    plan.where = std::move(where);
}

// Layouts and scroll views have no case here: their fields are read in readCommon() and
// readScrollView().
void Reader::readKind(NodePlan& plan, const FieldReader& f) {
    switch (plan.kind) {
        case NodeKind::SPRITE:
            plan.image = f.string("image");
            plan.flipX = f.boolean("flipX");
            plan.flipY = f.boolean("flipY");
            // An absent or unknown word leaves blend empty, so the sprite keeps its own mode;
            // anything but "additive" here can only be "alpha".
            if (auto b = f.word("blend", {"alpha", "additive"}))
                plan.blend = *b == "additive" ? BlendMode::ADDITIVE : BlendMode::ALPHA;
            break;
        case NodeKind::IMAGE_VIEW:
            plan.image = f.string("image");
            break;
        case NodeKind::BUTTON:
            plan.normal = f.string("normal");
            plan.pressed = f.string("pressed");
            plan.disabled = f.string("disabled");
            plan.font = f.string("font");
            plan.fontSize = fontSize(f);
            plan.textColor = f.color("textColor");
            plan.text = textField(f);
            break;
        case NodeKind::TEXT:
            plan.font = f.string("font");
            plan.fontSize = fontSize(f);
            plan.textColor = f.color("textColor");
            // word() lets only the listed words through, so the last branch stands for "center".
            if (auto a = f.word("hAlign", {"left", "center", "right"}))
                plan.hAlign = *a == "left"    ? TextHAlignment::LEFT
                              : *a == "right" ? TextHAlignment::RIGHT
                                              : TextHAlignment::CENTER;
            if (auto a = f.word("vAlign", {"top", "center", "bottom"}))
                plan.vAlign = *a == "top"      ? TextVAlignment::TOP
                              : *a == "bottom" ? TextVAlignment::BOTTOM
                                               : TextVAlignment::CENTER;
            plan.outline = outline(f);
            plan.text = textField(f);
            break;
        case NodeKind::BITMAP_TEXT:
            plan.font = f.string("font");
            plan.fontSize = fontSize(f);
            plan.textColor = f.color("textColor");
            plan.outline = outline(f);
            plan.text = textField(f);
            break;
        case NodeKind::LOADING_BAR:
            plan.image = f.string("image");
            plan.percent = f.number("percent");
            if (auto d = f.word("direction", {"left", "right"}))
                plan.barDirection =
                    *d == "right" ? LoadingBar::Direction::RIGHT : LoadingBar::Direction::LEFT;
            break;
        case NodeKind::PROGRESS_TIMER:
            plan.image = f.string("image");
            if (auto t = f.word("timerType", {"radial", "bar"}))
                plan.timerType = *t == "bar" ? ProgressTimer::Type::BAR : ProgressTimer::Type::RADIAL;
            plan.reverse = f.boolean("reverse");
            plan.midpoint = f.vec2("midpoint");
            plan.barChangeRate = f.vec2("barChangeRate");
            plan.percent = f.number("percent");
            break;
        case NodeKind::PARTICLE_SYSTEM:
            plan.particleFile = f.string("file");
            // string() also returns nothing for a file of the wrong type. Changing the kind here
            // keeps the promise Builder::create() relies on when it reads particleFile unchecked.
            if (!plan.particleFile) {
                f.warn("a ParticleSystem needs a \"file\"; loaded as a plain Node");
                plan.kind = NodeKind::NODE;
            }
            break;
        default:
            break;
    }
}

void Reader::readCommon(NodePlan& plan, const FieldReader& f) {
    plan.name = f.string("name");
    plan.tag = f.integer("tag");
    plan.anchor = f.vec2("anchor");
    plan.size = f.size("size");
    plan.scale = f.scale("scale");
    plan.rotation = f.number("rotation");
    plan.position = f.vec2("position");
    plan.visible = f.boolean("visible");
    plan.color = f.color("color", &plan.colorHasAlpha);
    // Given as 0 to 255, not as a fraction: 0.5 would become 1.
    plan.opacity = opacity(f.number("opacity"));
    plan.zOrder = f.integer("zOrder");
    plan.globalZOrder = f.number("globalZOrder");

    if (isWidget(plan.kind)) {
        plan.touchEnabled = f.boolean("touchEnabled");
        plan.swallow = f.boolean("swallow");
        plan.enabled = f.boolean("enabled");
        plan.bright = f.boolean("bright");
    }
    if (isLayout(plan.kind)) {
        plan.backgroundColor = f.color("backgroundColor", &plan.backgroundHasAlpha);
        plan.backgroundOpacity = opacity(f.number("backgroundOpacity"));
        plan.backgroundImage = f.string("backgroundImage");
        plan.clipping = f.boolean("clipping");
    }

    LayoutRule& rule = plan.rule;
    // Each axis is optional: [50, null] sets percentX and leaves percentY empty.
    f.optionalPair("percentPosition", rule.percentX, rule.percentY);
    f.optionalPair("percentSize", rule.percentWidth, rule.percentHeight);
    if (const Value* m = f.get("margin")) {
        if (m->IsObject()) {
            FieldReader mf(*m, f.where(), warnings_);
            // A side that is left out stays empty, which is not the same as 0.
            rule.marginLeft = mf.number("left");
            rule.marginRight = mf.number("right");
            rule.marginTop = mf.number("top");
            rule.marginBottom = mf.number("bottom");
        } else {
            f.warn("\"margin\" should be {\"left\": .., \"top\": ..}; ignored");
        }
    }
}

void Reader::readScrollView(NodePlan& plan, const FieldReader& f) {
    if (auto d = f.word("direction", {"vertical", "none"}))
        plan.scrollDirection = *d == "none" ? ScrollView::Direction::NONE : ScrollView::Direction::VERTICAL;
    plan.bounce = f.boolean("bounce");
    plan.inertia = f.boolean("inertia");
    plan.innerSize = f.size("innerSize");
}

// Only warns and changes nothing in the plan. It looks at the node's own members, not inside
// "margin" or "outline". A widget key on a Sprite, for example, is a known word in the wrong
// place, so it gets a message of its own.
void Reader::checkKeys(const Value& v, NodeKind kind, const std::string& type, const FieldReader& f) {
    const auto& own = kindKeys(kind);
    const bool widget = isWidget(kind);
    for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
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

}  // namespace

// On false, plan may be partly filled and its nodes count is not set, so it is not fit to build
// from; error is written only then. Warnings are added to those already in plan.warnings.
bool readLayout(const std::string& json, LayoutPlan& plan, std::string& error) {
    if (json.empty()) {
        error = "file is empty";
        return false;
    }
    // Lives only for this call; the plan holds its own copies of the strings, so it can be kept
    // and built from later.
    rapidjson::Document doc;
    // Iterative parsing: a garbage file of nested brackets cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseCommentsFlag |
              rapidjson::kParseTrailingCommasFlag>(json.c_str(), json.size());
    if (doc.HasParseError()) {
        error = lineAndColumn(json, doc.GetErrorOffset()) + ": " +
                rapidjson::GetParseError_En(doc.GetParseError());
        return false;
    }
    if (!doc.IsObject()) {
        error = "the top level is not a JSON object (a node)";
        return false;
    }
    Reader reader(plan.warnings);
    reader.read(doc, std::string(), plan.root, 0);
    // Checked after reading, since the count is known only then. 4096 nodes pass, 4097 do not.
    if (reader.tooLarge()) {
        error = "it holds more than the " + std::to_string(kMaxNodes) + " nodes a layout may hold";
        return false;
    }
    plan.nodes = static_cast<size_t>(reader.nodes());
    return true;
}

}  // namespace pf::detail
