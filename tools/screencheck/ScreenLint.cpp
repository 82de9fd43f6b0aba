#include "tools/screencheck/ScreenLint.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <typeinfo>

#include "i18n/LanguageManager.h"
#include "platform/core/Director.h"
#include "platform/render/DrawNode.h"
#include "platform/render/Fonts.h"
#include "platform/render/Label.h"
#include "platform/render/LayerColor.h"
#include "platform/render/LineBreaks.h"
#include "platform/ui/BitmapText.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "tools/imagegen/PanelFrames.h"
#include "tools/screencheck/TextOrigin.h"
#include "ui/PopDlgBase.h"

namespace screencheck {

namespace {

// Rounding of glyph metrics and of the fit's search, in design units.
constexpr float kSizeSlack = 0.05f;
// How far a text may poke out of its box, and a node out of its panel or region:
// under a pixel at every shape.
constexpr float kEdgeSlack = 1.f;

pf::Rect Bounds(const pf::Transform& world, const pf::Rect& local) {
    const pf::Vec2 corners[4] = {
        world.apply({local.getMinX(), local.getMinY()}), world.apply({local.getMaxX(), local.getMinY()}),
        world.apply({local.getMaxX(), local.getMaxY()}), world.apply({local.getMinX(), local.getMaxY()})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const pf::Vec2& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return pf::Rect(x0, y0, x1 - x0, y1 - y0);
}

pf::Rect Intersect(const pf::Rect& a, const pf::Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX()), x1 = std::min(a.getMaxX(), b.getMaxX());
    const float y0 = std::max(a.getMinY(), b.getMinY()), y1 = std::min(a.getMaxY(), b.getMaxY());
    if (x1 <= x0 || y1 <= y0) return pf::Rect();
    return pf::Rect(x0, y0, x1 - x0, y1 - y0);
}

// How far a title's line stays from the top and bottom of its band.
constexpr float kBandMargin = 8.f;

pf::Rect Inset(const pf::Rect& r, float dy) {
    if (r.size.height <= 2.f * dy) return pf::Rect();
    return pf::Rect(r.getMinX(), r.getMinY() + dy, r.size.width, r.size.height - 2.f * dy);
}

bool Empty(const pf::Rect& r) {
    return !(r.size.width > 0.f) || !(r.size.height > 0.f);
}

bool Inside(const pf::Rect& inner, const pf::Rect& outer, float slack = kEdgeSlack) {
    return inner.getMinX() >= outer.getMinX() - slack && inner.getMaxX() <= outer.getMaxX() + slack &&
           inner.getMinY() >= outer.getMinY() - slack && inner.getMaxY() <= outer.getMaxY() + slack;
}

float ScaleOf(const pf::Transform& t) {
    const float sx = std::hypot(t.a, t.b), sy = std::hypot(t.c, t.d);
    return std::min(sx, sy);
}

std::string ClassName(const pf::Node* node) {
    int status = 0;
    const char* mangled = typeid(*node).name();
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    const std::string full = status == 0 && name ? name.get() : mangled;
    return full.substr(full.rfind("::") == std::string::npos ? 0 : full.rfind("::") + 2);
}

// Names from below the scene down to node, as the game looks them up: a scroll
// view's content counts as its children; a dialog shows as its class, an unnamed node as "#".
std::string PathOf(const pf::Node* node) {
    std::vector<std::string> parts;
    for (const pf::Node* n = node; n && n->getParent(); n = n->getParent()) {
        if (auto* view = dynamic_cast<const pf::ScrollView*>(n->getParent());
            view && view->getInnerContainer() == n)
            continue;
        if (dynamic_cast<const PopDlgBase*>(n))
            parts.push_back("[" + ClassName(n) + "]");
        else
            parts.push_back(n->getName().empty() ? "#" : n->getName());
    }
    std::string path;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) path += (path.empty() ? "" : "/") + *it;
    return path;
}

PopDlgBase* DialogOf(pf::Node* node) {
    for (pf::Node* n = node; n; n = n->getParent())
        if (auto* dlg = dynamic_cast<PopDlgBase*>(n)) return dlg;
    return nullptr;
}

// One text as drawn: its label and where its image lands.
struct TextView {
    const pf::Label* label = nullptr;
    bool fixedBox = false;  // a box of its own that the text must fit
};

TextView TextOf(const pf::Node* node) {
    if (auto* t = dynamic_cast<const pf::Text*>(node))
        return {t->getLabel(), !t->isIgnoreContentAdaptWithSize()};
    if (auto* b = dynamic_cast<const pf::BitmapText*>(node)) return {b->getLabel(), false};
    if (auto* l = dynamic_cast<const pf::Label*>(node)) return {l, l->getDimensions().width > 0.f};
    return {};
}

// The pieces of a text that the wrap may not cut: the runs between the places the
// line breaking rules let a line start (a word with its trailing spaces, one
// ideograph with the closing mark after it), spaces and line breaks left off.
std::vector<std::string> UnbreakableWords(const std::string& text) {
    std::vector<std::string> words;
    const std::vector<bool> starts = pf::lineStarts(text);
    auto push = [&](size_t from, size_t to) {
        while (to > from && (text[to - 1] == ' ' || text[to - 1] == '\n' || text[to - 1] == '\t')) --to;
        if (to > from) words.push_back(text.substr(from, to - from));
    };
    size_t from = 0;
    for (size_t i = 1; i < text.size(); ++i)
        if (starts[i]) {
            push(from, i);
            from = i;
        }
    push(from, text.size());
    return words;
}

// What one drawn node puts on screen.
struct Drawn {
    pf::Node* node = nullptr;
    pf::Transform world;
    pf::Rect rect;  // world, clipped to what shows
    bool clipped = false;
    pf::Rect clip;
    TextView text;
    std::string string;
};

// A panel picture of a dialog and its two regions, in world units.
struct Panel {
    pf::Node* node = nullptr;
    size_t order = 0;  // its place in the layer's drawing order
    pf::Rect rect;
    pf::Rect band;  // empty for a panel without a title
    pf::Rect well;
};

pf::Rect RegionOf(const pf::Node& node, const imagegen::PanelFrame& frame, const imagegen::PanelBox& box) {
    if (box.w <= 0.f || box.h <= 0.f) return pf::Rect();
    const pf::Size& size = node.getContentSize();
    const float kx = size.width / frame.width, ky = size.height / frame.height;
    const pf::Rect local(box.x * kx, (frame.height - box.y - box.h) * ky, box.w * kx, box.h * ky);
    return Bounds(node.getNodeToWorldTransform(), local);
}

std::vector<Panel> PanelsOf(const std::vector<Drawn>& layer) {
    std::vector<Panel> panels;
    for (size_t i = 0; i < layer.size(); ++i) {
        const Drawn& d = layer[i];
        auto* image = dynamic_cast<pf::ImageView*>(d.node);
        const imagegen::PanelFrame* frame = image ? imagegen::FindPanelFrame(image->getImageName()) : nullptr;
        if (!frame) continue;
        panels.push_back({d.node, i, d.rect, RegionOf(*d.node, *frame, imagegen::PanelBandBox(*frame)),
                          RegionOf(*d.node, *frame, imagegen::PanelWellBox(*frame))});
    }
    return panels;
}

// The button a node is or sits on, below the dialog's content.
const pf::Button* ButtonOf(const pf::Node* node, const pf::Node* stop) {
    for (const pf::Node* n = node; n && n != stop; n = n->getParent())
        if (auto* b = dynamic_cast<const pf::Button*>(n)) return b;
    return nullptr;
}

bool HasVisibleText(const pf::Node* node) {
    if (!node->isVisible()) return false;
    if (TextOf(node).label && !TextOf(node).label->getString().empty()) return true;
    for (const auto& child : node->getChildren())
        if (HasVisibleText(child.get())) return true;
    return false;
}

class Linter {
public:
    std::vector<Breach> Run();
    std::vector<CornerMark> Corners();
    std::vector<Breach> CheckCorners(const std::vector<CornerMark>& design);

private:
    void Add(const char* rule, const pf::Node* node, const pf::Rect& rect, std::string detail) {
        breaches_.push_back({rule, PathOf(node), rect, std::move(detail)});
    }
    std::vector<Drawn> CollectLayer();
    void CheckText(const Drawn& d, const TextOrigin& origin);
    void CheckOverlaps(const std::vector<const Drawn*>& texts);
    void CheckButtons(const std::vector<const Drawn*>& texts, const std::vector<Drawn>& layer);
    void CheckSiblings(const std::vector<const Drawn*>& texts);
    void CheckPanels(PopDlgBase& dialog, const std::vector<Drawn>& layer);

    std::vector<Breach> breaches_;
    PopDlgBase* top_ = nullptr;
};

std::vector<Drawn> Linter::CollectLayer() {
    pf::DrawList list;
    pf::Director::getInstance().collectDrawList(list);
    // The dialog on top is the one visited last: a later sibling or one opened over another.
    for (const pf::DrawCommand& cmd : list)
        if (PopDlgBase* dlg = DialogOf(cmd.node);
            dlg && (!top_ || dlg->getVisitOrder() > top_->getVisitOrder()))
            top_ = dlg;

    std::vector<Drawn> layer;
    bool overTop = top_ == nullptr;
    for (const pf::DrawCommand& cmd : list) {
        PopDlgBase* dlg = DialogOf(cmd.node);
        if (top_ && dlg == top_) overTop = true;
        // The top dialog's nodes, and what no dialog owns drawn after it (a notice over it).
        if (top_ ? dlg != top_ && (dlg || !overTop) : false) continue;
        if (cmd.state.opacity == 0 || !cmd.node->hasContent()) continue;
        Drawn d;
        d.node = cmd.node;
        d.world = cmd.world;
        d.clipped = cmd.state.clipped;
        d.clip = cmd.state.clip;
        d.text = TextOf(cmd.node);
        pf::Rect local(pf::Vec2(), cmd.node->getContentSize());
        // A drawing covers its shapes, whatever box it was given.
        if (auto* drawing = dynamic_cast<const pf::DrawNode*>(cmd.node)) local = drawing->getDrawnBounds();
        if (d.text.label) {
            d.string = d.text.label->getString();
            local = d.text.label->getTextRect();
            const float o = d.text.label->getOutlineWidth();
            local = pf::Rect(local.getMinX() - o, local.getMinY() - o, local.size.width + 2 * o,
                             local.size.height + 2 * o);
        }
        d.rect = Bounds(cmd.world, local);
        if (d.clipped) d.rect = Intersect(d.rect, d.clip);
        if (Empty(d.rect)) continue;
        layer.push_back(std::move(d));
    }
    return layer;
}

void Linter::CheckText(const Drawn& d, const TextOrigin& origin) {
    const pf::Label& label = *d.text.label;
    char buf[160];
    const float size = label.getFontSize() * ScaleOf(d.world);
    if (size < LanguageManager::kMinFontSize - kSizeSlack) {
        std::snprintf(buf, sizeof buf, "\"%s\" at %.1f units, under %.0f", d.string.c_str(), size,
                      LanguageManager::kMinFontSize);
        Add(kSmallText, d.node, d.rect, buf);
    }
    if (d.text.fixedBox) {
        const pf::Rect box(pf::Vec2(), d.node->getContentSize());
        const pf::Rect at = label.getTextRect();
        if (!Inside(at, box, 0.5f)) {
            std::snprintf(buf, sizeof buf, "\"%s\" needs %.0fx%.0f in a %.0fx%.0f box", d.string.c_str(),
                          at.size.width, at.size.height, box.size.width, box.size.height);
            Add(kTextOverflow, d.node, d.rect, buf);
        }
    }
    // A wrapped text breaks between words; a word longer than the line is cut
    // wherever the line ends ("Überspringe" / "n").
    if (const float width = label.getDimensions().width; width > 0.f) {
        for (const std::string& word : UnbreakableWords(d.string)) {
            const float need = pf::measureText(label.getFontFile(), label.getFontSize(), word).width;
            if (need <= width + kEdgeSlack) continue;
            std::snprintf(buf, sizeof buf, "\"%s\" needs %.0f of a %.0f wide line", word.c_str(), need,
                          width);
            Add(kBrokenWord, d.node, d.rect, buf);
        }
    }
    const pf::Director& director = pf::Director::getInstance();
    const pf::Rect screen(director.getVisibleOrigin(), director.getVisibleSize());
    // Across its parent's edge: a caption spilling out of its button. A text wholly
    // beside its parent is a label next to it (the panel rules look after it), and
    // a parent as big as the screen is the screen.
    const pf::Node* parent = d.node->getParent();
    if (parent && parent->getContentSize().width > 0.f && parent->getContentSize().height > 0.f) {
        const pf::Rect box =
            Bounds(parent->getNodeToWorldTransform(), pf::Rect(pf::Vec2(), parent->getContentSize()));
        if (!Inside(screen, box) && !Empty(Intersect(d.rect, box)) && !Inside(d.rect, box)) {
            std::snprintf(buf, sizeof buf, "\"%s\" crosses the edge of %s", d.string.c_str(),
                          parent->getName().c_str());
            Add(kTextSpills, d.node, d.rect, buf);
        }
    }
    if (!Inside(d.rect, screen)) Add(kTextOffScreen, d.node, d.rect, "\"" + d.string + "\"");
    if (!origin.IsKnown(d.string))
        Add(kNotFromTable, d.node, d.rect, "\"" + d.string + "\" is no text of the tables in this language");
}

void Linter::CheckOverlaps(const std::vector<const Drawn*>& texts) {
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const pf::Rect both = Intersect(texts[i]->rect, texts[j]->rect);
            // Line boxes may touch: an overlap is more than a unit each way.
            if (both.size.width <= kEdgeSlack || both.size.height <= kEdgeSlack) continue;
            Add(kTextsOverlap, texts[i]->node, both,
                "\"" + texts[i]->string + "\" and \"" + texts[j]->string + "\" (" + PathOf(texts[j]->node) +
                    ")");
        }
}

// The scene's child or the dialog a node belongs to: a notice drawn over the
// scene is a layer of its own, not part of the screen under it.
const pf::Node* LayerRootOf(const pf::Node* node) {
    if (const PopDlgBase* dlg = DialogOf(const_cast<pf::Node*>(node))) return dlg;
    const pf::Node* n = node;
    while (n && n->getParent() && n->getParent()->getParent()) n = n->getParent();
    return n;
}

// A text across a button that it is no caption of: a title running under the
// buttons beside it. A button counts where it is drawn (a scroll list's clip
// taken off) and only with texts of its own layer.
void Linter::CheckButtons(const std::vector<const Drawn*>& texts, const std::vector<Drawn>& layer) {
    for (const Drawn& b : layer) {
        auto* button = dynamic_cast<const pf::Button*>(b.node);
        if (!button) continue;
        for (const Drawn* t : texts) {
            if (ButtonOf(t->node, nullptr) == button || LayerRootOf(t->node) != LayerRootOf(button)) continue;
            const pf::Rect both = Intersect(t->rect, b.rect);
            if (both.size.width <= kEdgeSlack || both.size.height <= kEdgeSlack) continue;
            Add(kTextOnButton, t->node, both, "\"" + t->string + "\" runs across " + PathOf(button));
        }
    }
}

// Captions of sibling buttons whose boxes are equally tall are one group (a row of
// switches, a dialog's answers): drawn more than a pixel apart in size, one of them
// jumps out ("Ton: an" large beside a minimum-size "Vibration: aus").
void Linter::CheckSiblings(const std::vector<const Drawn*>& texts) {
    std::map<std::pair<const pf::Node*, long>, std::vector<const Drawn*>> groups;
    for (const Drawn* t : texts) {
        const pf::Node* button = t->node->getParent();
        if (!dynamic_cast<const pf::Button*>(button) || !button->getParent()) continue;
        groups[{button->getParent(), std::lround(t->node->getContentSize().height)}].push_back(t);
    }
    const float scale = pf::Director::getInstance().getContentScale();
    const float step = scale > 0.f ? 1.f / scale : 1.f;  // one pixel, in design units
    auto sizeOf = [](const Drawn* d) { return d->text.label->getFontSize() * ScaleOf(d->world); };
    for (const auto& entry : groups) {
        const std::vector<const Drawn*>& group = entry.second;
        if (group.size() < 2) continue;
        const auto [small, large] =
            std::minmax_element(group.begin(), group.end(),
                                [&](const Drawn* a, const Drawn* b) { return sizeOf(a) < sizeOf(b); });
        if (sizeOf(*large) - sizeOf(*small) <= step + kSizeSlack) continue;
        char buf[200];
        std::snprintf(buf, sizeof buf, "\"%s\" at %.1f units beside \"%s\" at %.1f (%s)",
                      (*small)->string.c_str(), sizeOf(*small), (*large)->string.c_str(), sizeOf(*large),
                      PathOf((*large)->node).c_str());
        Add(kSiblingSizes, (*small)->node, (*small)->rect, buf);
    }
}

void Linter::CheckPanels(PopDlgBase& dialog, const std::vector<Drawn>& layer) {
    const pf::Node* root = dialog.GetContentRoot();
    std::vector<Drawn> own;
    for (const Drawn& d : layer)
        if (DialogOf(d.node) == &dialog && d.node != static_cast<pf::Node*>(dialog.GetDimLayer()))
            own.push_back(d);
    const std::vector<Panel> panels = PanelsOf(own);
    if (panels.empty()) {
        Add(kNoPanel, root ? root : &dialog, pf::Rect(), "the dialog draws straight on the shade");
        return;
    }
    auto panelHolding = [&](const pf::Rect& r) -> const Panel* {
        for (const Panel& p : panels)
            if (Inside(r, p.rect, 2.f * kEdgeSlack)) return &p;
        return nullptr;
    };
    std::vector<const pf::Button*> iconButtons;
    for (const Drawn& d : own) {
        if (std::any_of(panels.begin(), panels.end(), [&](const Panel& p) { return p.node == d.node; }))
            continue;
        // An icon button (a close cross) may sit across the panel's corner: its centre counts.
        const pf::Button* button = ButtonOf(d.node, root);
        if (button && !HasVisibleText(button)) {
            if (std::find(iconButtons.begin(), iconButtons.end(), button) != iconButtons.end()) continue;
            iconButtons.push_back(button);
            const pf::Rect box =
                Bounds(button->getNodeToWorldTransform(), pf::Rect(pf::Vec2(), button->getContentSize()));
            const pf::Vec2 centre(box.getMidX(), box.getMidY());
            if (std::none_of(panels.begin(), panels.end(),
                             [&](const Panel& p) { return p.rect.containsPoint(centre); }))
                Add(kOutsidePanel, button, box, "the button's centre is off every panel");
            continue;
        }
        const Panel* panel = panelHolding(d.rect);
        if (!panel) {
            Add(kOutsidePanel, d.node, d.rect,
                d.string.empty() ? "drawn off the panel" : "\"" + d.string + "\"");
            continue;
        }
        // A title keeps clear of the band's edges; a picture may fill it.
        const pf::Rect band = d.text.label ? Inset(panel->band, kBandMargin) : panel->band;
        const bool inBand = !Empty(band) && Inside(d.rect, band);
        if (!inBand && !Inside(d.rect, panel->well))
            Add(kAcrossRegions, d.node, d.rect,
                std::string(Empty(panel->band) ? "off the panel's well"
                                               : "neither in the title band nor in the well") +
                    (d.string.empty() ? "" : ": \"" + d.string + "\""));
    }
}

std::vector<Breach> Linter::Run() {
    const std::vector<Drawn> layer = CollectLayer();
    const TextOrigin origin = TextOrigin::ForCurrentLanguage();
    // A panel drawn later hides what lies under it (a notice over the scene).
    const std::vector<Panel> panels = PanelsOf(layer);
    auto hidden = [&](const Drawn& d) {
        const size_t at = static_cast<size_t>(&d - layer.data());
        return std::any_of(panels.begin(), panels.end(),
                           [&](const Panel& p) { return p.order > at && Inside(d.rect, p.rect, 0.f); });
    };
    std::vector<const Drawn*> texts;
    for (const Drawn& d : layer) {
        if (!d.text.label || d.string.empty() || hidden(d)) continue;
        texts.push_back(&d);
        CheckText(d, origin);
    }
    CheckOverlaps(texts);
    CheckButtons(texts, layer);
    CheckSiblings(texts);
    if (top_) CheckPanels(*top_, layer);
    return std::move(breaches_);
}

// How far a corner widget may move against the design shape: under a pixel at every shape.
constexpr float kCornerSlack = 2.f;

// Widgets that are in a corner at the design shape because of where something
// else is, not pinned to the corner; each with its reason.
struct CornerFollower {
    const char* path;
    const char* reason;
};
constexpr CornerFollower kCornerFollowers[] = {
    {"BtnSplit3", "stands beside the paddle's line, which follows the play field centred on a taller screen"},
};

bool FollowsSomethingElse(const std::string& path) {
    for (const CornerFollower& f : kCornerFollowers) {
        const std::string p = f.path;
        if (path == p || path.compare(0, p.size() + 1, p + "/") == 0) return true;
    }
    return false;
}

// A widget of the layer in a corner of the screen; its box goes to rect.
bool CornerOf(const Drawn& d, const pf::Rect& screen, CornerMark& mark, pf::Rect& rect) {
    if (!dynamic_cast<const pf::Button*>(d.node) && !dynamic_cast<const pf::ImageView*>(d.node)) return false;
    // A dialog keeps to its panel, centred at every shape; its corners are the panel's.
    if (DialogOf(d.node)) return false;
    // A button's icon goes where its button goes.
    if (ButtonOf(d.node->getParent(), nullptr)) return false;
    // The whole box, not the part a clip shows: a list scrolled under a bar is no corner widget.
    if (d.clipped) return false;
    rect = d.rect;
    const float left = rect.getMinX() - screen.getMinX(), right = screen.getMaxX() - rect.getMaxX();
    const float bottom = rect.getMinY() - screen.getMinY(), top = screen.getMaxY() - rect.getMaxY();
    mark.right = right < left;
    mark.top = top < bottom;
    mark.distance = pf::Vec2(mark.right ? right : left, mark.top ? top : bottom);
    // A box as wide or as tall as the screen (a bar, a backdrop) is in no one corner.
    if (rect.size.width >= screen.size.width * 0.5f || rect.size.height >= screen.size.height * 0.5f)
        return false;
    return mark.distance.x <= kCornerReach && mark.distance.y <= kCornerReach &&
           mark.distance.x >= -kEdgeSlack && mark.distance.y >= -kEdgeSlack;
}

std::vector<CornerMark> Linter::Corners() {
    const pf::Director& director = pf::Director::getInstance();
    const pf::Rect screen(director.getVisibleOrigin(), director.getVisibleSize());
    std::vector<CornerMark> marks;
    for (const Drawn& d : CollectLayer()) {
        CornerMark mark;
        pf::Rect rect;
        if (!CornerOf(d, screen, mark, rect)) continue;
        mark.path = PathOf(d.node);
        if (FollowsSomethingElse(mark.path)) continue;
        marks.push_back(std::move(mark));
    }
    return marks;
}

std::vector<Breach> Linter::CheckCorners(const std::vector<CornerMark>& design) {
    const pf::Director& director = pf::Director::getInstance();
    const pf::Rect screen(director.getVisibleOrigin(), director.getVisibleSize());
    const std::vector<Drawn> layer = CollectLayer();
    char buf[200];
    for (const CornerMark& want : design) {
        const Drawn* found = nullptr;
        for (const Drawn& d : layer)
            if (PathOf(d.node) == want.path) found = &d;
        const char* corner = want.top ? (want.right ? "top-right" : "top-left")
                                      : (want.right ? "bottom-right" : "bottom-left");
        if (!found) continue;  // not drawn at this shape: the other rules see what is
        const pf::Rect& rect = found->rect;
        const float side = want.right ? screen.getMaxX() - rect.getMaxX() : rect.getMinX() - screen.getMinX();
        const float edge = want.top ? screen.getMaxY() - rect.getMaxY() : rect.getMinY() - screen.getMinY();
        if (std::fabs(side - want.distance.x) <= kCornerSlack &&
            std::fabs(edge - want.distance.y) <= kCornerSlack)
            continue;
        std::snprintf(buf, sizeof buf,
                      "%.0f and %.0f from the %s corner's edges, %.0f and %.0f at the design shape", side,
                      edge, corner, want.distance.x, want.distance.y);
        Add(kOffCorner, found->node, rect, buf);
    }
    return std::move(breaches_);
}

}  // namespace

std::vector<Breach> LintScreen() {
    return Linter().Run();
}

std::vector<CornerMark> FindCornerMarks() {
    return Linter().Corners();
}

std::vector<Breach> LintCorners(const std::vector<CornerMark>& atDesignShape) {
    return Linter().CheckCorners(atDesignShape);
}

std::string Describe(const Breach& b) {
    char rect[96];
    std::snprintf(rect, sizeof rect, "[%.0f,%.0f %.0fx%.0f]", b.rect.getMinX(), b.rect.getMinY(),
                  b.rect.size.width, b.rect.size.height);
    return b.rule + " " + b.path + " " + rect + " " + b.detail;
}

}  // namespace screencheck
