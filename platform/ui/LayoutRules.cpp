#include "platform/ui/LayoutRules.h"

#include <cmath>
#include <unordered_map>

namespace pf {
namespace {

// Rules live beside the nodes; the weak pointer tells a node that died (and a
// new node at the same address) from the one the rule was given to.
struct Entry {
    std::weak_ptr<const Node> node;
    LayoutRule rule;
};

std::unordered_map<const Node*, Entry>& table() {
    static std::unordered_map<const Node*, Entry> t;
    return t;
}

size_t g_sweepAt = 256;

void sweepDeadEntries() {
    auto& t = table();
    for (auto it = t.begin(); it != t.end();) {
        if (it->second.node.expired())
            it = t.erase(it);
        else
            ++it;
    }
    g_sweepAt = t.size() * 2 + 256;
}

}  // namespace

void setLayoutRule(Node& node, const LayoutRule& rule) {
    auto& t = table();
    if (rule.empty()) {
        t.erase(&node);
        return;
    }
    std::weak_ptr<const Node> weak = node.weak_from_this();
    if (weak.expired()) return;
    t[&node] = Entry{weak, rule};
    if (t.size() >= g_sweepAt) sweepDeadEntries();
}

const LayoutRule* getLayoutRule(const Node& node) {
    auto& t = table();
    auto it = t.find(&node);
    if (it == t.end()) return nullptr;
    auto alive = it->second.node.lock();
    if (alive.get() != &node) {
        t.erase(it);
        return nullptr;
    }
    return &it->second.rule;
}

void applyLayoutRule(Node& node) {
    const LayoutRule* found = getLayoutRule(node);
    Node* parent = node.getParent();
    if (!found || !parent) return;
    const LayoutRule rule = *found;  // setContentSize below may run code that adds rules
    const Size p = parent->getContentSize();
    const float sx = std::fabs(node.getScaleX()), sy = std::fabs(node.getScaleY());

    Size size = node.getContentSize();
    bool resized = false;
    if (rule.percentWidth) size.width = p.width * *rule.percentWidth, resized = true;
    if (rule.percentHeight) size.height = p.height * *rule.percentHeight, resized = true;
    if (rule.marginLeft && rule.marginRight && sx > 0.f) {
        size.width = std::fmax(0.f, (p.width - *rule.marginLeft - *rule.marginRight) / sx);
        resized = true;
    }
    if (rule.marginTop && rule.marginBottom && sy > 0.f) {
        size.height = std::fmax(0.f, (p.height - *rule.marginTop - *rule.marginBottom) / sy);
        resized = true;
    }
    if (resized) node.setContentSize(size);

    Vec2 pos = node.getPosition();
    if (rule.percentX) pos.x = p.width * *rule.percentX;
    if (rule.percentY) pos.y = p.height * *rule.percentY;
    node.setPosition(pos);
    // Margins move the bounding box, so anchor, scale and rotation are all taken into account.
    if (rule.marginLeft || rule.marginRight || rule.marginTop || rule.marginBottom) {
        const Rect box = node.getBoundingBox();
        if (rule.marginLeft)
            pos.x += *rule.marginLeft - box.getMinX();
        else if (rule.marginRight)
            pos.x += (p.width - *rule.marginRight) - box.getMaxX();
        if (rule.marginBottom)
            pos.y += *rule.marginBottom - box.getMinY();
        else if (rule.marginTop)
            pos.y += (p.height - *rule.marginTop) - box.getMaxY();
        node.setPosition(pos);
    }
}

void applyLayoutRulesBelow(Node& root) {
    // A copy: a node's setContentSize may change its own children (scroll views).
    const std::vector<std::shared_ptr<Node>> kids = root.getChildren();
    for (const auto& child : kids) {
        applyLayoutRule(*child);
        applyLayoutRulesBelow(*child);
    }
}

}  // namespace pf
