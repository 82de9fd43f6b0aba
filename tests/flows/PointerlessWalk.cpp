#include "tests/flows/PointerlessWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <memory>

#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "game/GamePlayTest.h"
#include "host/DesktopHostChannel.h"
#include "platform/core/Director.h"
#include "platform/ui/Focus.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Widget.h"
#include "scenes/HelloWorld.h"
#include "scenes/SelectLevel.h"
#include "tests/flows/CrawlLevels.h"
#include "tests/flows/CrawlRules.h"
#include "tests/support/LevelFiles.h"
#include "ui/PopDlgBase.h"
#include "ui/StoreDlg.h"
#include "ui/TurntableDlg.h"
#include "ui/UIManager.h"

namespace walk {

using flows::LoseEveryLife;
using flows::OpenLevel;
using flows::SealedLevel;

namespace {

constexpr float kSettle = 3.f;          // seconds after every action: entrances, pop-ins, delayed offers
constexpr float kSettleMore = 8.f;      // more while a dialog still animates or the wheel turns
constexpr float kSettleHurried = 0.6f;  // the relive dialog gives up by itself after 5 s
// A safety stop: a focus that never settles would walk for ever. No screen has
// buttons enough to come near it.
constexpr int kMaxMoves = 2000;

constexpr eUIType kAllTypes[] = {UI_WIN,    UI_PAUSE,       UI_STORE,    UI_SET,  UI_BUY_PROP, UI_FREE_PROP,
                                 UI_DAILY,  UI_NOVICE_GIFT, UI_LOSE,     UI_PROP, UI_RATE,     UI_RELIVE,
                                 UI_REWARD, UI_TURNTABLE,   UI_LANGUAGE, UI_HELP};
constexpr Step kDirections[] = {Step::UP, Step::DOWN, Step::LEFT, Step::RIGHT};

const char* StepName(Step s) {
    switch (s) {
        case Step::UP:
            return "up";
        case Step::DOWN:
            return "down";
        case Step::LEFT:
            return "left";
        case Step::RIGHT:
            return "right";
        case Step::PRESS:
            return "press";
        case Step::BACK:
            return "back";
        case Step::PAUSE:
            return "pause";
        case Step::ASK:
            return "ask";
    }
    return "?";
}

/// One step on the device: a key or a gamepad button, pressed and released a frame apart.
void Do(test::Driver& d, Device device, Step s) {
    if (device == Device::KEYBOARD) {
        static const std::map<Step, pf::KeyCode> keys = {
            {Step::UP, pf::KeyCode::KEY_UP},       {Step::DOWN, pf::KeyCode::KEY_DOWN},
            {Step::LEFT, pf::KeyCode::KEY_LEFT},   {Step::RIGHT, pf::KeyCode::KEY_RIGHT},
            {Step::PRESS, pf::KeyCode::KEY_ENTER}, {Step::BACK, pf::KeyCode::KEY_BACK},
            {Step::PAUSE, pf::KeyCode::KEY_PAUSE}, {Step::ASK, pf::KeyCode::KEY_UP}};
        d.pressKey(keys.at(s));
    } else {
        static const std::map<Step, pf::GamepadButton> buttons = {
            {Step::UP, pf::GamepadButton::DPAD_UP},     {Step::DOWN, pf::GamepadButton::DPAD_DOWN},
            {Step::LEFT, pf::GamepadButton::DPAD_LEFT}, {Step::RIGHT, pf::GamepadButton::DPAD_RIGHT},
            {Step::PRESS, pf::GamepadButton::A},        {Step::BACK, pf::GamepadButton::B},
            {Step::PAUSE, pf::GamepadButton::START},    {Step::ASK, pf::GamepadButton::DPAD_UP}};
        d.pressPad(buttons.at(s));
    }
}

// --- The screen as the walk reads it ----------------------------------------------

struct View {
    pf::Scene* scene = nullptr;
    crawl::Screen screen;
    std::vector<PopDlgBase*> dialogs;  // bottom first
    pf::Node* overlay = nullptr;       // a host screen (video, purchase) over everything
    std::string key;
};

void FindDialogs(pf::Node* node, std::vector<PopDlgBase*>& out, pf::Node** overlay) {
    for (const auto& child : node->getChildren()) {
        if (!child->isVisible()) continue;
        if (child->getName() == "HostOverlay") *overlay = child.get();
        if (auto* dlg = dynamic_cast<PopDlgBase*>(child.get())) out.push_back(dlg);
        FindDialogs(child.get(), out, overlay);
    }
}

View Read(test::Driver& d) {
    View v;
    v.scene = d.scene();
    std::string detail;
    if (dynamic_cast<HelloWorld*>(v.scene)) {
        v.screen.scene = "Home";
    } else if (dynamic_cast<SelectLevel*>(v.scene)) {
        v.screen.scene = "Map";
    } else if (auto* game = dynamic_cast<GamePlayTest*>(v.scene)) {
        const GamePlayTest::tagData& data = game->GetData();
        v.screen.scene = "Round";
        detail = data.bWin ? "won" : data.bLose ? "lost" : data.bLaunched ? "flying" : "waiting";
    } else {
        v.screen.scene = v.scene ? "Scene" : "nothing";
    }
    v.key = v.screen.scene + (detail.empty() ? "" : " (" + detail + ")");
    if (v.screen.scene == "Round") v.screen.state = detail;
    if (!v.scene) return v;
    FindDialogs(v.scene, v.dialogs, &v.overlay);
    UIManager* ui = UIManager::GetInstance();
    for (PopDlgBase* dlg : v.dialogs) {
        for (eUIType type : kAllTypes) {
            if (ui->GetUINode(type) != dlg) continue;
            v.screen.dialogs.push_back(type);
            std::string label = crawl::DialogName(type);
            if (auto* store = dynamic_cast<StoreDlg*>(dlg))
                label += store->GetTab() == SHOP_TAB_BALL ? " (ball page)" : " (gold page)";
            v.key += (v.screen.dialogs.size() == 1 ? " + " : " > ") + label;
        }
    }
    if (v.overlay) v.key += " [host screen]";
    return v;
}

bool IsBareRound(const View& v) {
    return v.screen.scene == "Round" && v.dialogs.empty() && !v.overlay;
}

/// A button by the names from the scene down; repeated names among siblings are told
/// apart by their tag (the level map's pool carries the level) or their rank.
std::string Id(const pf::Node* node) {
    std::vector<std::string> parts;
    for (const pf::Node* n = node; n && n->getParent(); n = n->getParent()) {
        std::string name = n->getName();
        if (name.empty()) continue;  // unnamed holders (a dialog's own node) add nothing
        int same = 0, rank = 0;
        for (const auto& sib : n->getParent()->getChildren()) {
            if (sib->getName() != n->getName()) continue;
            if (sib.get() == n) rank = same;
            ++same;
        }
        if (same > 1) name += "#" + std::to_string(n->getTag() > 0 ? n->getTag() : rank);
        if (!name.empty()) parts.push_back(name);
    }
    std::string id;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) id += (id.empty() ? "" : "/") + *it;
    return id;
}

/// Every button a tap could press on the top layer now: what the arrows must reach.
void Tappable(pf::Node* node, bool sceneLayer, std::set<std::string>& out) {
    for (const auto& child : node->getChildren()) {
        pf::Node* c = child.get();
        if (!c->isVisible()) continue;
        if (sceneLayer && (dynamic_cast<PopDlgBase*>(c) || c->getName() == "HostOverlay")) continue;
        auto* w = dynamic_cast<pf::Widget*>(c);
        if (w && !dynamic_cast<pf::ScrollView*>(c) && w->isTouchEnabled() && w->hasTouchEventListener()) {
            const pf::Rect box = pf::Focus::worldBox(*w);
            const pf::Vec2 centre(box.origin.x + box.size.width * 0.5f,
                                  box.origin.y + box.size.height * 0.5f);
            if (centre.x >= 0.f && centre.y >= 0.f && centre.x <= g_szScreen.width &&
                centre.y <= g_szScreen.height && w->isTouchInside(centre))
                out.insert(Id(w));
        }
        Tappable(c, sceneLayer, out);
    }
}

std::set<std::string> Tappable(const View& v) {
    std::set<std::string> out;
    if (v.overlay)
        Tappable(v.overlay, false, out);
    else if (!v.dialogs.empty())
        Tappable(v.dialogs.back(), false, out);
    else if (v.scene)
        Tappable(v.scene, true, out);
    return out;
}

// --- Waiting, as the player waits ------------------------------------------------

bool Busy(test::Driver& d) {
    std::vector<PopDlgBase*> dialogs;
    pf::Node* overlay = nullptr;
    if (d.scene()) FindDialogs(d.scene(), dialogs, &overlay);
    for (PopDlgBase* dlg : dialogs) {
        if (dlg->IsBusy()) return true;
        if (auto* wheel = dynamic_cast<TurntableDlg*>(dlg); wheel && wheel->IsSpinning()) return true;
    }
    return false;
}

bool Hurried(test::Driver& d) {
    std::vector<PopDlgBase*> dialogs;
    pf::Node* overlay = nullptr;
    if (d.scene()) FindDialogs(d.scene(), dialogs, &overlay);
    return !dialogs.empty() && UIManager::GetInstance()->GetUINode(UI_RELIVE) == dialogs.back();
}

void Settle(test::Driver& d) {
    constexpr float kStep = 0.1f;
    for (float t = 0.f; t < kSettle; t += kStep) {
        d.run(kStep);
        if (t >= kSettleHurried && Hurried(d) && !Busy(d)) return;
    }
    for (float extra = 0.f; extra < kSettleMore && Busy(d); extra += 0.25f) d.run(0.25f);
}

/// Answers a video or purchase of the host stand-in with keys: a video is watched
/// to its end and closed, a purchase confirmed (its confirm button is on the left).
void AnswerHost(test::Driver& d, Device device) {
    for (int i = 0; i < 3; ++i) {
        const View v = Read(d);
        if (!v.overlay) return;
        if (!pf::Focus::getInstance().isMarkShown()) Do(d, device, Step::DOWN);
        if (v.overlay->getChildByName("Countdown")) {
            d.run(DesktopHostChannel::kVideoSeconds + 0.3f);
        } else {
            Do(d, device, Step::LEFT);
        }
        Do(d, device, Step::PRESS);
        d.step(2);  // the answer comes a frame later
        Settle(d);
    }
}

// --- The focus of one screen ---------------------------------------------------

/// Where each direction led from each button, as far as the walk has seen. A list
/// that scrolls may change where a way leads (a button outside the list keeps its
/// place while the rows move), so the walk steers by what it sees, step by step.
struct FocusGraph {
    struct Ways {
        std::array<std::string, 4> to;
        std::array<bool, 4> tried{};
    };
    std::map<std::string, Ways> ways;

    /// The first direction of a shortest known way from one button to another; -1 when none.
    int FirstStep(const std::string& from, const std::string& to) const {
        std::map<std::string, int> first;  // button: the first direction taken to it
        std::deque<std::string> queue{from};
        first[from] = -1;
        while (!queue.empty()) {
            const std::string n = queue.front();
            queue.pop_front();
            if (n == to) return first[n];
            const auto it = ways.find(n);
            if (it == ways.end()) continue;
            for (int dir = 0; dir < 4; ++dir) {
                const std::string& next = it->second.to[static_cast<size_t>(dir)];
                if (next.empty() || first.count(next)) continue;
                first[next] = n == from ? dir : first[n];
                queue.push_back(next);
            }
        }
        return -1;
    }
    /// A button with a way not tried yet, nearest first by known ways; empty when none.
    std::string Untried(const std::string& from) const {
        std::set<std::string> met{from};
        std::deque<std::string> queue{from};
        while (!queue.empty()) {
            const std::string n = queue.front();
            queue.pop_front();
            const auto it = ways.find(n);
            if (it == ways.end()) return n;
            if (std::find(it->second.tried.begin(), it->second.tried.end(), false) != it->second.tried.end())
                return n;
            for (const std::string& next : it->second.to)
                if (!next.empty() && met.insert(next).second) queue.push_back(next);
        }
        return std::string();
    }
};

struct FocusMap {
    std::vector<Step> prefix;  // what shows the focus (or asks a round for it)
    std::shared_ptr<const FocusGraph> graph;
    std::set<std::string> reached;
    std::vector<std::string> failures;
};

std::string Focused() {
    pf::Widget* w = pf::Focus::getInstance().focused();
    return w ? Id(w) : std::string();
}

/// One step of the focus, noted in the graph; the button it reached.
std::string Move(test::Driver& d, Device device, FocusGraph& g, const std::string& from, int dir) {
    Do(d, device, kDirections[dir]);
    const std::string to = Focused();
    FocusGraph::Ways& w = g.ways[from];
    w.tried[static_cast<size_t>(dir)] = true;
    w.to[static_cast<size_t>(dir)] = to;
    return to;
}

/// Steers the focus to target with the directions alone; false when it cannot get there.
bool SteerTo(test::Driver& d, Device device, FocusGraph g, const std::string& target) {
    std::string at = Focused();
    for (int moves = 0; moves < kMaxMoves && !at.empty(); ++moves) {
        if (at == target) return true;
        const int dir = g.FirstStep(at, target);
        if (dir < 0) return false;
        at = Move(d, device, g, at, dir);
    }
    return at == target;
}

/// Walks the focus on the live screen until every way from every button it
/// reached has been tried.
FocusMap Explore(test::Driver& d, Device device, const View& view) {
    FocusMap m;
    pf::Focus& focus = pf::Focus::getInstance();
    if (focus.candidates().empty() && IsBareRound(view)) {
        Do(d, device, Step::ASK);
        m.prefix.push_back(Step::ASK);
    }
    if (focus.candidates().empty()) return m;
    if (!focus.isMarkShown()) {
        Do(d, device, Step::DOWN);  // the first key only shows the mark
        m.prefix.push_back(Step::DOWN);
    }
    auto graph = std::make_shared<FocusGraph>();
    std::string at = Focused();
    m.reached.insert(at);
    int moves = 0;
    for (; moves < kMaxMoves && !at.empty(); ++moves) {
        const std::string target = graph->Untried(at);
        if (target.empty()) break;
        int dir = -1;
        if (target == at) {
            const auto it = graph->ways.find(at);
            dir = it == graph->ways.end()
                      ? 0
                      : static_cast<int>(std::find(it->second.tried.begin(), it->second.tried.end(), false) -
                                         it->second.tried.begin());
        } else {
            dir = graph->FirstStep(at, target);
        }
        if (dir < 0) break;
        const std::string from = at;
        at = Move(d, device, *graph, from, dir);
        if (at.empty())
            m.failures.push_back("the focus is lost after " + std::string(StepName(kDirections[dir])) +
                                 " from " + from);
        else
            m.reached.insert(at);
    }
    if (moves >= kMaxMoves) m.failures.push_back("the focus never stops finding new buttons");
    m.graph = graph;
    return m;
}

/// Tab from the focus round the screen: the buttons it visits.
std::set<std::string> TabRound(test::Driver& d, size_t count) {
    std::set<std::string> seen{Focused()};
    for (size_t i = 0; i <= count; ++i) {
        d.pressKey(pf::KeyCode::KEY_TAB);
        seen.insert(Focused());
    }
    return seen;
}

// --- Walking ---------------------------------------------------------------------

struct Action {
    std::string label;
    std::vector<Step> steps;  // done first
    std::string target;       // then the focus is steered here and pressed
    std::shared_ptr<const FocusGraph> graph;
};

struct Walker {
    const Root& root;
    Device device;
    Result result;
    std::unique_ptr<test::Driver> d;
    std::map<std::string, View> seen;  // the dialogs of every screen met (its pointers are stale)

    void Fail(const std::string& where, const std::string& what) {
        result.failures.push_back(where + ": " + what);
    }

    /// False when the focus could not be steered to the action's button.
    bool Perform(const Action& a) {
        for (Step s : a.steps) Do(*d, device, s);
        if (!a.target.empty()) {
            if (!SteerTo(*d, device, *a.graph, a.target)) return false;
            Do(*d, device, Step::PRESS);
        }
        AnswerHost(*d, device);
        Settle(*d);
        return true;
    }

    /// A fresh game at the end of path; false when the replay broke.
    bool Start(const std::vector<Action>& path, const std::string& want) {
        d.reset();
        UIManager::GetInstance()->ResetUI();
        d = std::make_unique<test::Driver>(root.options);
        ++result.boots;
        if (!d->started()) {
            Fail(root.name, "the game does not start");
            return false;
        }
        d->step(2);
        if (root.setup) root.setup(*d);
        Settle(*d);
        for (const Action& a : path) {
            if (!Perform(a)) {
                Fail(want, "replaying its keys could not steer the focus to " + a.label);
                return false;
            }
        }
        const std::string at = Read(*d).key;
        if (!want.empty() && at != want) {
            Fail(want, "replaying its keys reached " + at + " instead");
            return false;
        }
        return true;
    }

    void Note(const View& v) {
        if (seen.count(v.key)) return;
        seen[v.key] = v;
        result.states.push_back(v.key);
        for (eUIType t : v.screen.dialogs) result.opened.insert(t);
        if (v.scene && crawl::AllowedStack(v.screen).empty())
            Fail(v.key, "this stack of dialogs is not one the game opens");
    }

    /// What the player can do here, after checking that the arrows reach every button.
    std::vector<Action> Actions(const View& v) {
        std::vector<Action> out{{"Back", {Step::BACK}, std::string(), nullptr}};
        if (IsBareRound(v)) out.push_back({"Pause", {Step::PAUSE}, std::string(), nullptr});
        const std::set<std::string> tappable = Tappable(v);
        const FocusMap m = Explore(*d, device, v);
        for (const std::string& f : m.failures) Fail(v.key, f);
        for (const std::string& id : tappable)
            if (!m.reached.count(id)) Fail(v.key, id + " cannot be reached without a pointer");
        if (device == Device::KEYBOARD && !m.reached.empty()) {
            const std::set<std::string> tabbed = TabRound(*d, m.reached.size());
            for (const std::string& id : m.reached)
                if (!tabbed.count(id)) Fail(v.key, "Tab never reaches " + id);
        }
        for (const std::string& id : m.reached) out.push_back({id, m.prefix, id, m.graph});
        return out;
    }

    /// Whether going from a screen to another took its top dialog away.
    static bool Closes(const View& from, const View& to) {
        if (from.screen.dialogs.empty()) return true;
        if (to.screen.scene != from.screen.scene || to.key.rfind(from.screen.scene, 0) != 0) return true;
        if (to.screen.dialogs.size() < from.screen.dialogs.size()) return true;
        for (size_t i = 0; i < from.screen.dialogs.size(); ++i)
            if (to.screen.dialogs[i] != from.screen.dialogs[i]) return true;
        return false;
    }

    void Run() {
        struct Item {
            std::vector<Action> path;
            std::string key;
        };
        std::deque<Item> queue;
        std::set<std::string> expanded;
        if (!Start({}, "")) return;
        const View first = Read(*d);
        Note(first);
        queue.push_back({{}, first.key});
        while (!queue.empty()) {
            Item item = queue.front();
            queue.pop_front();
            if (expanded.count(item.key) || static_cast<int>(item.path.size()) >= root.depth) continue;
            expanded.insert(item.key);
            if (!Start(item.path, item.key)) continue;
            const View here = Read(*d);
            const std::vector<Action> actions = Actions(here);
            bool closable = here.screen.dialogs.empty() && !here.overlay;
            for (const Action& a : actions) {
                std::vector<Action> path = item.path;
                path.push_back(a);
                if (!Start(item.path, item.key)) break;
                pf::Scene* before = d->scene();
                if (!Perform(a)) {
                    Fail(item.key, "the focus could not be steered back to " + a.label);
                    continue;
                }
                const View there = Read(*d);
                if (!there.scene) {
                    Fail(item.key, a.label + " leaves no scene running");
                    continue;
                }
                Note(there);
                result.edges[item.key].push_back({a.label, there.key});
                if (Closes(here, there)) closable = true;
                const bool sameScene = there.scene == before;
                if (sameScene && there.key != item.key) queue.push_back({path, there.key});
            }
            if (!closable) Fail(item.key, "nothing closes its top dialog without a pointer");
        }
        for (eUIType t : root.reach)
            if (!result.opened.count(t))
                Fail(root.name, crawl::DialogName(t) + " is never opened without a pointer");
    }
};

// --- Starting screens ------------------------------------------------------------

void SetStock(eItemType item, int n) {
    DataManager* dm = DataManager::GetInstance();
    dm->UpdatePropCt(item, n - dm->GetPropCt(item));
}

void Launch(test::Driver& d) {
    d.pressKey(pf::KeyCode::KEY_SPACE);
}

}  // namespace

Result Walk(const Root& root, Device device) {
    Walker w{root, device, {}, nullptr, {}};
    w.Run();
    w.d.reset();
    UIManager::GetInstance()->ResetUI();
    return w.result;
}

void WalkAndCheck(const Root& root, Device device) {
    const Result result = Walk(root, device);
    for (const std::string& s : result.states) {
        std::printf("%s\n", s.c_str());
        const auto edges = result.edges.find(s);
        if (edges == result.edges.end()) continue;
        for (const Edge& e : edges->second) std::printf("    %s -> %s\n", e.action.c_str(), e.to.c_str());
    }
    std::printf("%zu screens, %d boots\n", result.states.size(), result.boots);
    EXPECT_GT(result.states.size(), 0u);
    for (const std::string& f : result.failures) ADD_FAILURE() << f;
}

std::string TestName(size_t root) {
    std::string name = Roots()[root].name;
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

namespace {

std::vector<Root> MakeRoots() {
    std::vector<Root> roots;
    test::DriverOptions video;
    video.hostVideo = true;

    Root home;
    home.name = "home";
    home.options = video;
    home.setup = [](test::Driver& d) {
        DataManager::GetInstance()->UpdateStartCt();  // the second start: the daily reward shows
        d.unlockAndEnterHome(16);
    };
    home.depth = 3;
    home.reach = {UI_STORE, UI_SET,    UI_LANGUAGE,  UI_HELP,        UI_RATE,
                  UI_DAILY, UI_REWARD, UI_TURNTABLE, UI_NOVICE_GIFT, UI_FREE_PROP};
    roots.push_back(home);

    Root map;
    map.name = "map";
    map.options = video;
    map.setup = [](test::Driver& d) {
        d.unlockAndEnterHome(12);
        SwitchScene(SelectLevel::create());
        d.step(2);
    };
    map.depth = 1;
    roots.push_back(map);

    Root round;
    round.name = "round";
    auto sealed = SealedLevel();
    round.options = video;
    round.options.level = 1;
    round.options.extraAssetRoots.push_back(sealed->root());
    round.setup = [sealed](test::Driver& d) {
        SetStock(ITEM_PROP_SPLIT, 0);  // its button offers the buy dialog
        d.game()->UpdatePropCt();
        Launch(d);
        d.placeBall(0, d.game()->GetData().vCellPos[4][4], pf::Vec2(0.6f, 0.8f) * 420.f);
        d.run(21.f);  // the skip button shows
    };
    round.depth = 3;
    round.reach = {UI_PAUSE, UI_STORE, UI_BUY_PROP, UI_WIN};
    roots.push_back(round);

    Root props;
    props.name = "round-props";
    props.options = video;
    props.options.level = 6;
    props.setup = [](test::Driver&) { SetStock(ITEM_PROP_FIRE_BALL, 0); };
    props.depth = 3;
    props.reach = {UI_PROP, UI_BUY_PROP, UI_STORE};
    roots.push_back(props);

    Root won;
    won.name = "round-won";
    won.options.level = 15;
    won.setup = [](test::Driver& d) {
        d.run(1.f);
        pf::Focus::getInstance().setMarkShown(true);
        d.pressKey(pf::KeyCode::KEY_ENTER);  // the prop selection's continue, focused first
        d.run(1.f);
        Launch(d);
        for (size_t i = 0; i < d.bricks().size(); ++i) d.killBrick(i);
        d.step(3);
    };
    won.depth = 2;
    won.reach = {UI_WIN, UI_RATE};
    roots.push_back(won);

    Root lost;
    lost.name = "round-lost";
    auto open = OpenLevel();
    lost.options = video;
    lost.options.level = 1;
    lost.options.extraAssetRoots.push_back(open->root());
    lost.setup = [open](test::Driver& d) { LoseEveryLife(d, Launch); };
    lost.depth = 2;
    lost.reach = {UI_RELIVE, UI_LOSE};
    roots.push_back(lost);
    return roots;
}

}  // namespace

const std::vector<Root>& Roots() {
    static const std::vector<Root> roots = MakeRoots();
    return roots;
}

}  // namespace walk
