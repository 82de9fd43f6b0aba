#include "tests/flows/Crawler.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <set>
#include <sstream>

#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "game/GamePlayTest.h"
#include "platform/core/Director.h"
#include "platform/input/EventDispatcher.h"
#include "platform/render/Sprite.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/BitmapText.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"
#include "scenes/HelloWorld.h"
#include "scenes/SelectLevel.h"
#include "tests/flows/CrawlRules.h"
#include "ui/BuyPropDlg.h"
#include "ui/FreePropDlg.h"
#include "ui/PopDlgBase.h"
#include "ui/PropDlg.h"
#include "ui/RewardDlg.h"
#include "ui/StoreDlg.h"
#include "ui/TurntableDlg.h"
#include "ui/UIManager.h"

namespace crawl {

namespace {

constexpr float kSettle = 3.f;  // seconds after every action: entrances, delayed offers, late close buttons
constexpr float kSettleMore = 8.f;
constexpr float kSettleHurried = 0.6f;  // a timed dialog: just past its entrance  // more while a dialog
                                        // still animates or the wheel still turns
constexpr float kListStops[] = {0.f, 25.f, 50.f, 75.f,
                                100.f};  // where each list is moved to find its buttons
// Perform asks the host about each of these numbers after an action; a purchase under another
// number would be left pending.
constexpr int kPurchases[] = {7, 9, 10, 11, 12, 13, 14};

constexpr eUIType kAllTypes[] = {UI_WIN,    UI_PAUSE,       UI_STORE,    UI_SET,  UI_BUY_PROP, UI_FREE_PROP,
                                 UI_DAILY,  UI_NOVICE_GIFT, UI_LOSE,     UI_PROP, UI_RATE,     UI_RELIVE,
                                 UI_REWARD, UI_TURNTABLE,   UI_LANGUAGE, UI_HELP};

// Host calls a reader wants to see; analytics and the video check are left out.
bool Notable(const std::string& method) {
    // on_Exit has to stay in this list: CheckNoLocks finds the way out through Back by searching
    // an edge's effect text for that name.
    return method == "play_Video" || method == "BuyCoins" || method == "on_Rank" || method == "on_Rate" ||
           method == "onSendMail" || method == "on_Exit";
}

// --- The screen as the crawler reads it ---------------------------------------

struct Button {
    pf::Widget* widget = nullptr;
    std::string id;
    std::string list;  // id of the list it sits in, if any
};

struct View {
    pf::Scene* scene = nullptr;
    Screen screen;
    std::vector<PopDlgBase*> dialogs;  // bottom first
    // Names the state: the scene with its detail, then the dialogs from the bottom, such as Round
    // (flying) + BuyProp > Store (gold page). Two screens with the same key count as one state.
    std::string key;
    std::vector<std::string> failures;  // what reading the screen found wrong
};

// Names the scene and puts into detail what splits it into separate states. A null scene fails
// each cast and comes out as nothing.
std::string SceneName(pf::Scene* scene, std::string* detail) {
    if (dynamic_cast<HelloWorld*>(scene)) return "Home";
    if (dynamic_cast<SelectLevel*>(scene)) {
        *detail = DataManager::GetInstance()->GetGameMode() == MODE_HARD ? "hard" : "normal";
        return "Map";
    }
    if (auto* game = dynamic_cast<GamePlayTest*>(scene)) {
        // The result is tested before the launch flag, so a round won with the ball still in
        // flight is won and not flying.
        const GamePlayTest::tagData& d = game->GetData();
        *detail = d.bWin ? "won" : d.bLose ? "lost" : d.bLaunched ? "flying" : "waiting";
        return "Round";
    }
    return scene ? "Scene" : "nothing";
}

// Collects the visible dialogs depth first, a parent before those nested in it. Callers take the
// last entry as the topmost.
void FindDialogs(pf::Node* node, std::vector<PopDlgBase*>& out) {
    for (const auto& child : node->getChildren()) {
        if (!child->isVisible()) continue;
        if (auto* dlg = dynamic_cast<PopDlgBase*>(child.get())) out.push_back(dlg);
        FindDialogs(child.get(), out);
    }
}

View Read(test::Driver& d) {
    View v;
    v.scene = d.scene();
    std::string detail;
    v.screen.scene = SceneName(v.scene, &detail);
    v.key = v.screen.scene + (detail.empty() ? "" : " (" + detail + ")");
    if (v.screen.scene == "Round") v.screen.state = detail;
    if (!v.scene) {
        v.failures.push_back("no scene is running");
        return v;
    }
    FindDialogs(v.scene, v.dialogs);
    UIManager* ui = UIManager::GetInstance();
    std::set<pf::Node*> registered;
    for (eUIType type : kAllTypes)
        if (pf::Node* n = ui->GetUINode(type)) registered.insert(n);
    for (PopDlgBase* dlg : v.dialogs) {
        bool known = false;
        for (eUIType type : kAllTypes) {
            if (ui->GetUINode(type) != dlg) continue;
            known = true;
            v.screen.dialogs.push_back(type);
            std::string label = DialogName(type);
            if (auto* store = dynamic_cast<StoreDlg*>(dlg))
                label += store->GetTab() == SHOP_TAB_BALL ? " (ball page)" : " (gold page)";
            v.key += (v.screen.dialogs.size() == 1 ? " + " : " > ") + label;
            registered.erase(dlg);
        }
        if (!known) v.failures.push_back("a dialog on screen is unknown to the UI manager");
    }
    if (!registered.empty()) v.failures.push_back("the UI manager holds a dialog that is not on screen");
    return v;
}

/// The node that holds the top layer's buttons: the topmost dialog's content, or the scene.
pf::Node* LayerRoot(const View& v) {
    if (!v.dialogs.empty()) return v.dialogs.back()->GetContentRoot();
    return v.scene;
}

// Paths of names from the layer root; unnamed nodes and the scene's own layout root add nothing,
// siblings of one name are told apart by their tag (the level map's pool) or their rank.
std::string ChildPath(const std::string& parent, const pf::Node* parentNode, const pf::Node* child,
                      const pf::Node* skipName) {
    std::string name = child == skipName ? std::string() : child->getName();
    if (!name.empty()) {
        // Hidden siblings are counted too, so a rank does not shift when one of them disappears.
        // Two children named Item with tag 0 become Item#0 and Item#1; one with tag 7 becomes
        // Item#7, and a name without a twin stays bare.
        int same = 0, rank = 0;
        for (const auto& sib : parentNode->getChildren()) {
            if (sib->getName() != child->getName()) continue;
            if (sib.get() == child) rank = same;
            ++same;
        }
        if (same > 1) name += "#" + std::to_string(child->getTag() != 0 ? child->getTag() : rank);
    }
    if (name.empty()) return parent;
    return parent.empty() ? name : parent + "/" + name;
}

// A button counts when its centre lies on the screen and the widget itself accepts a touch there,
// so one that is partly scrolled out can still count.
bool OnScreen(test::Driver& d, pf::Widget* w) {
    const pf::Vec2 c = d.centreOf(w);
    return c.x >= 0.f && c.y >= 0.f && c.x <= g_szScreen.width && c.y <= g_szScreen.height &&
           w->isTouchEnabled() && w->isTouchInside(c);
}

// A frame by what it shows: its atlas name, or its texture and place in it.
std::string FrameId(const pf::SpriteFrame* f) {
    if (!f) return "none";
    if (!f->name.empty()) return f->name;
    std::ostringstream o;
    // The texture's address can differ between runs, which does no harm, as looks are compared
    // only within one running game.
    o << f->texture.get() << ':' << f->rect.origin.x << ',' << f->rect.origin.y;
    return o.str();
}

struct Walk {
    test::Driver& d;
    const pf::Node* skipName;
    bool sceneLayer;
    std::vector<Button>* buttons = nullptr;  // touchable ones, when collecting
    std::vector<pf::ScrollView*>* lists = nullptr;
    std::vector<std::string>* listIds = nullptr;
    std::set<std::string>* shown = nullptr;  // paths of visible nodes
    std::ostringstream* look = nullptr;      // what a player can see, when describing
    std::string currentList;

    void Visit(pf::Node* node, const std::string& path) {
        for (const auto& child : node->getChildren()) {
            pf::Node* c = child.get();
            if (!c->isVisible()) continue;
            // When the scene itself is walked, dialogs and the node named HostOverlay are skipped
            // with all they contain, so neither adds to its buttons or its look.
            if (sceneLayer && (dynamic_cast<PopDlgBase*>(c) || c->getName() == "HostOverlay")) continue;
            const std::string p = ChildPath(path, node, c, skipName);
            if (shown) shown->insert(p);
            if (look) Describe(c, p);
            auto* list = dynamic_cast<pf::ScrollView*>(c);
            if (list && lists) {
                lists->push_back(list);
                listIds->push_back(p);
            }
            auto* w = dynamic_cast<pf::Widget*>(c);
            if (buttons && w && !list && OnScreen(d, w)) buttons->push_back({w, p, currentList});
            const std::string keep = currentList;
            if (list) currentList = p;
            Visit(c, p);
            // Put back after the branch, so siblings that follow a list are not taken for its
            // items.
            currentList = keep;
        }
    }
    void Describe(pf::Node* c, const std::string& p) {
        std::ostringstream& o = *look;
        o << p;
        if (auto* t = dynamic_cast<pf::Text*>(c)) o << "=" << t->getString();
        if (auto* b = dynamic_cast<pf::BitmapText*>(c)) o << "=" << b->getString();
        if (auto* s = dynamic_cast<pf::Sprite*>(c)) o << "@" << FrameId(s->getSpriteFrame().get());
        if (auto* b = dynamic_cast<pf::Button*>(c)) o << "@" << FrameId(b->getNormalFrame().get());
        if (auto* i = dynamic_cast<pf::ImageView*>(c)) o << "@" << i->getImageName();
        if (auto* w = dynamic_cast<pf::Widget*>(c)) o << (w->isTouchEnabled() ? "+" : "-");
        o << ';';
    }
};

// Prepares a walk of the top layer that collects nothing until the caller sets an output. The
// layout root's name is skipped only when no dialog is open, for then the walk starts at the
// scene.
Walk MakeWalk(test::Driver& d, const View& v) {
    const pf::Node* skip = nullptr;
    if (v.dialogs.empty())
        if (auto* base = dynamic_cast<SceneBase*>(v.scene)) skip = base->GetRootNode();
    Walk w{d, skip, v.dialogs.empty(), nullptr, nullptr, nullptr, nullptr, nullptr, std::string()};
    return w;
}

// Compares names with their runs of digits as numbers.
bool NaturalLess(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) &&
            std::isdigit(static_cast<unsigned char>(b[j]))) {
            size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
            const long x = std::stol(a.substr(i, ei - i)), y = std::stol(b.substr(j, ej - j));
            if (x != y) return x < y;
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    return a.size() - i < b.size() - j;
}

/// Every touchable button of the top layer; buttons in lists are found by moving the list.
std::vector<Button> ListButtons(test::Driver& d, const View& v) {
    std::vector<Button> out;
    std::vector<pf::ScrollView*> lists;
    std::vector<std::string> listIds;
    Walk w = MakeWalk(d, v);
    std::vector<Button> found;
    w.buttons = &found;
    w.lists = &lists;
    w.listIds = &listIds;
    w.Visit(LayerRoot(v), "");
    for (const Button& b : found)
        if (b.list.empty()) out.push_back(b);
    for (size_t i = 0; i < lists.size(); ++i) {
        const pf::Vec2 at = lists[i]->getInnerContainerPosition();
        std::set<std::string> seen;
        for (float stop : kListStops) {
            lists[i]->jumpToPercentVertical(stop);
            d.step(1);
            std::vector<Button> inList;
            Walk again = MakeWalk(d, v);
            again.buttons = &inList;
            again.Visit(LayerRoot(v), "");
            for (Button& b : inList) {
                if (b.list != listIds[i] || !seen.insert(b.id).second) continue;
                b.list += "@" + std::to_string(static_cast<int>(stop));
                out.push_back(b);
            }
        }
        lists[i]->setInnerContainerPosition(at);
        d.step(1);
    }
    // A list's buttons in reading order of their names: level 2 before level 10.
    const auto inLists =
        std::find_if(out.begin(), out.end(), [](const Button& b) { return !b.list.empty(); });
    std::stable_sort(inLists, out.end(),
                     [](const Button& a, const Button& b) { return NaturalLess(a.id, b.id); });
    return out;
}

/// The button with that id on the top layer now, after moving its list; null when gone.
pf::Widget* FindButton(test::Driver& d, const View& v, const Action& a) {
    // The list is moved first, because a button scrolled away fails the OnScreen test and would
    // not be collected.
    if (!a.list.empty()) {
        std::vector<pf::ScrollView*> lists;
        std::vector<std::string> ids;
        Walk w = MakeWalk(d, v);
        w.lists = &lists;
        w.listIds = &ids;
        w.Visit(LayerRoot(v), "");
        for (size_t i = 0; i < lists.size(); ++i)
            if (ids[i] == a.list) lists[i]->jumpToPercentVertical(a.percent);
        d.step(1);
    }
    std::vector<Button> buttons;
    Walk w = MakeWalk(d, v);
    w.buttons = &buttons;
    w.Visit(LayerRoot(v), "");
    for (const Button& b : buttons)
        if (b.id == a.button) return b.widget;
    return nullptr;
}

// --- What the player keeps ----------------------------------------------------

Facts ReadFacts(test::Driver& d, const View& v) {
    Facts f;
    DataManager* dm = DataManager::GetInstance();
    for (eItemType item : {ITEM_GOLD, ITEM_PROP_SPLIT, ITEM_PROP_ADD3, ITEM_PROP_PROTECT, ITEM_PROP_LIFE,
                           ITEM_PROP_INFINITE_LIFE, ITEM_PROP_CONTROL_ADD, ITEM_PROP_FIRE_BALL})
        f.stock[item] = dm->GetPropCt(item);
    for (int n = 1; n <= dm->GetBallCt(); ++n)
        if (dm->GetBallBuyState(n)) f.skins.insert(n);
    f.skinInUse = dm->GetBallDefualtUsed();
    f.unlockNormal = dm->GetUnlockLevel(MODE_NORMAL, 1);
    f.unlockHard = dm->GetUnlockLevel(MODE_HARD, 1);
    f.storeVideos = pf::KeyValueStore::getInstance().getIntegerForKey("StoreVideoLimit", 5);
    if (auto* game = dynamic_cast<GamePlayTest*>(v.scene)) {
        f.launched = game->GetData().bLaunched;
        f.lives = game->GetData().nLives;
        f.timeBar = d.timeBar();
    }
    if (!v.dialogs.empty()) {
        PopDlgBase* top = v.dialogs.back();
        if (auto* r = dynamic_cast<RewardDlg*>(top)) {
            f.offerKind = r->GetKind();
            f.offerPieces = r->GetPieces();
            f.offerAmount = r->GetPieces() * r->GetMultiplier();
        } else if (auto* fp = dynamic_cast<FreePropDlg*>(top)) {
            f.offerKind = fp->GetKind();
            f.offerPieces = fp->GetPieces();
            f.offerAmount = fp->GetPieces();
        } else if (auto* b = dynamic_cast<BuyPropDlg*>(top)) {
            f.offerKind = b->GetProp();
            f.offerPieces = b->GetCount();
            f.offerAmount = b->GetCount();
            f.buyPrice = b->GetPrice();
        } else if (auto* p = dynamic_cast<PropDlg*>(top)) {
            for (const auto& [prop, chosen] : p->GetProps())
                if (chosen) f.chosen.push_back(prop);
        }
    }
    Walk w = MakeWalk(d, v);
    w.shown = &f.shown;
    w.Visit(LayerRoot(v), "");
    return f;
}

std::string Join(const std::vector<std::string>& parts, const char* sep) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : sep) + p;
    return out;
}

// Everything read at one moment; Check compares the one before an action with the one after it.
// When no scene runs, only the view is filled.
struct Snapshot {
    View view;
    Facts facts;
    std::map<std::string, std::string> stored;
    size_t hostCalls = 0;
    size_t hostActs = 0;  // calls but the video checks, which the home scene's red dots make by themselves
    std::string look;
};

Snapshot Take(test::Driver& d) {
    Snapshot s;
    s.view = Read(d);
    if (!s.view.scene) return s;
    s.facts = ReadFacts(d, s.view);
    for (const pf::KeyValueStore::Entry& e : pf::KeyValueStore::getInstance().entries())
        s.stored[e.key] =
            e.type == pf::KeyValueStore::Entry::Type::FLOAT ? std::to_string(e.f) : std::to_string(e.i);
    s.hostCalls = d.hostLog().size();
    for (const HostCall& c : d.hostLog()) s.hostActs += c.method == "hasVideo" ? 0 : 1;
    // In node order the children may come sorted or not yet sorted; the set of what shows is what counts.
    std::ostringstream look;
    Walk w = MakeWalk(d, s.view);
    w.look = &look;
    w.Visit(LayerRoot(s.view), "");
    std::vector<std::string> parts;
    std::istringstream in(look.str());
    for (std::string part; std::getline(in, part, ';');) parts.push_back(part);
    std::sort(parts.begin(), parts.end());
    s.look = Join(parts, ";");
    return s;
}

// --- Acting -------------------------------------------------------------------

// The relive dialog gives up by itself 5 s after it opened: a screen with it on top
// is read as soon as its entrance is over.
bool Hurried(test::Driver& d) {
    std::vector<PopDlgBase*> dialogs;
    if (d.scene()) FindDialogs(d.scene(), dialogs);
    return !dialogs.empty() && UIManager::GetInstance()->GetUINode(UI_RELIVE) == dialogs.back();
}

bool Busy(test::Driver& d) {
    std::vector<PopDlgBase*> dialogs;
    if (d.scene()) FindDialogs(d.scene(), dialogs);
    // Looks at the covered dialogs as well as the top one, as the wheel stays open beneath its
    // reward.
    for (PopDlgBase* dlg : dialogs) {
        if (dlg->IsBusy()) return true;
        if (auto* wheel = dynamic_cast<TurntableDlg*>(dlg); wheel && wheel->IsSpinning()) return true;
    }
    return false;
}

void Settle(test::Driver& d) {
    constexpr float kStep = 0.1f;
    for (float t = 0.f; t < kSettle; t += kStep) {
        d.run(kStep);
        // Leaves early only with the relive dialog on top and nothing animating; about 0.7 s have
        // run by the first time this can hold.
        if (t >= kSettleHurried && Hurried(d) && !Busy(d)) return;
    }
    // Adds up to 8 s in quarter seconds while something is still busy, so one action can take
    // about 11 s of game time.
    for (float extra = 0.f; extra < kSettleMore && Busy(d); extra += 0.25f) d.run(0.25f);
}

int Coins(test::Driver& d) {
    int n = 0;
    if (d.scene())
        for (const auto& child : d.scene()->getChildren()) n += child->getName() == "Splash" ? 1 : 0;
    return n;
}

// What the player keeps and which dialogs are up: changes the moment a reward is credited.
std::string Holdings(test::Driver& d) {
    std::ostringstream o;
    DataManager* dm = DataManager::GetInstance();
    for (eItemType item : {ITEM_GOLD, ITEM_PROP_SPLIT, ITEM_PROP_ADD3, ITEM_PROP_PROTECT, ITEM_PROP_LIFE,
                           ITEM_PROP_INFINITE_LIFE, ITEM_PROP_CONTROL_ADD, ITEM_PROP_FIRE_BALL})
        o << dm->GetPropCt(item) << ',';
    for (int n = 1; n <= dm->GetBallCt(); ++n) o << (dm->GetBallBuyState(n) ? '1' : '0');
    o << dm->GetBallDefualtUsed() << ',' << dm->GetUnlockLevel(MODE_NORMAL, 1) << ','
      << dm->GetUnlockLevel(MODE_HARD, 1) << ',';
    for (eUIType type : kAllTypes) o << (UIManager::GetInstance()->GetUI(type) ? '1' : '0');
    if (auto* game = d.game()) o << game->GetData().bLose << game->GetData().bWin;
    return o.str();
}

/// The player leaves dialog type by Back, or by a tap on its close (or continue) button
/// within the frame; false when that button does not show.
bool Leave(test::Driver& d, eUIType type, bool byBack) {
    if (byBack) {
        d.pressBack();
        return true;
    }
    auto* dlg = dynamic_cast<PopDlgBase*>(UIManager::GetInstance()->GetUINode(type));
    const std::string button = BackButton(type);
    pf::Node* b = dlg && dlg->GetContentRoot() && !button.empty()
                      ? dlg->GetContentRoot()->getChildByName(button)
                      : nullptr;
    if (!b || !b->isVisible()) return false;
    const pf::Vec2 at = d.centreOf(b);
    d.touchDown(at);
    d.touchUp(at);
    return true;
}

constexpr int kCreditWatch = 30;  // frames after an answer in which its credit is looked for

/// What doing an action showed besides the screen it led to.
struct Outcome {
    bool raised = false;          // it raised a video or purchase and got its first answer
    int creditFrame = -1;         // frames from a yes to its credit; -1 when nothing changed
    bool storeCoinsLeft = false;  // it closed the store while coins kept flying
    bool left = false;            // the dialog that asked was left before the credit
};

/// Does the action; a raised video or purchase gets the action's answer (yes when
/// it has none yet, and then out->raised is set). False when the button is gone.
bool Perform(test::Driver& d, Action& a, Outcome* out) {
    Outcome ignored;
    if (!out) out = &ignored;
    *out = Outcome{};
    UIManager& ui = *UIManager::GetInstance();
    const bool storeOpen = ui.GetUI(UI_STORE);
    std::vector<PopDlgBase*> shown;
    if (d.scene()) FindDialogs(d.scene(), shown);
    eUIType asking = UI_WIN;
    const bool fromDialog = !shown.empty();
    for (eUIType type : kAllTypes)
        if (fromDialog && ui.GetUINode(type) == shown.back()) asking = type;
    if (a.back) {
        d.pressBack();
        d.step(1);
    } else {
        pf::Widget* w = FindButton(d, Read(d), a);
        if (!w) return false;
        d.tapNode(w);
    }
    if (storeOpen && !ui.GetUI(UI_STORE) && Coins(d) > 0) out->storeCoinsLeft = true;
    DesktopHostChannel& host = d.host();
    const bool yes = a.answer != Answer::NO;
    bool asked = false;
    const std::string held = Holdings(d);
    if (host.isVideoPlaying()) {
        d.answerVideo(yes);
        asked = true;
    }
    for (int n : kPurchases) {
        if (!host.isPurchasePending(n)) continue;
        d.answerPurchase(n, yes);
        asked = true;
    }
    if (asked && a.answer == Answer::NONE) {
        a.answer = Answer::YES;
        out->raised = true;
    }
    if (asked && yes) {
        for (int f = 0; f <= kCreditWatch && out->creditFrame < 0; ++f) {
            if (f == a.leaveAfter && fromDialog && ui.GetUI(asking))
                out->left = Leave(d, asking, a.leaveByBack);
            if (Holdings(d) != held) {
                out->creditFrame = f;
                break;
            }
            d.step(1);
        }
    }
    // A host page (the leaderboard, a share sheet, the mail) is the phone's own
    // screen: the player comes back from it. At the question before leaving the
    // app the crawl stays (yes would end the run).
    if (!host.pageShown().empty()) {
        d.step(1);
        d.tap(host.pageShown() == "on_Exit" ? "HostOverlay/no" : "HostOverlay/close");
    }
    Settle(d);
    return true;
}

// --- Checks after an action ---------------------------------------------------

struct Explorer {
    const Root& root;
    Graph graph;
    std::unique_ptr<test::Driver> d;

    std::set<std::string> failed;  // a fault met again on another path is told once

    void Fail(const std::string& where, const std::string& what) {
        const std::string f = where + ": " + what;
        if (failed.insert(f).second) graph.failures.push_back(f);
    }

    /// A fresh game at the end of path; false when the replay broke.
    bool Start(const std::vector<Action>& path, const std::string& want) {
        d.reset();
        UIManager::GetInstance()->ResetUI();
        d = std::make_unique<test::Driver>(root.options);
        ++graph.boots;
        if (!d->started()) {
            Fail(root.name, "the game does not start");
            return false;
        }
        d->step(2);
        if (root.setup) root.setup(*d);
        Settle(*d);
        for (Action a : path) {
            ++graph.actions;
            if (!Perform(*d, a, nullptr)) {
                Fail(want, "replaying " + a.Label() + " found the button gone");
                return false;
            }
            // Every action of every path keeps the rules that need no probing.
            const View v = Read(*d);
            CheckScreen("on the way to " + want + ", after " + a.Label(), v);
            if (const std::string why = OutOfBounds(ReadFacts(*d, v)); !why.empty())
                Fail("on the way to " + want + ", after " + a.Label(), why);
        }
        const std::string at = Read(*d).key;
        if (!want.empty() && at != want) {
            Fail(want, "replaying its taps reached " + at + " instead");
            return false;
        }
        return true;
    }

    /// Whether a finger on a scene button is taken by it (and then lifted off it).
    bool SceneTakesTouches(const View& v) {
        std::vector<Button> buttons;
        Walk w = MakeWalk(*d, v);
        w.buttons = &buttons;
        w.Visit(v.scene, "");
        for (const Button& b : buttons) {
            // The first button that swallows touches decides; with none on the scene the answer is
            // false.
            if (!b.widget->isSwallowTouches()) continue;
            d->touchDown(d->centreOf(b.widget));
            const bool taken = b.widget->isPressed();
            // Ends the probe as a cancelled touch instead of a lifted finger, so that it is not
            // meant as a tap.
            pf::EventDispatcher::getInstance().dispatchTouchCancelled(0);
            d->step(1);
            return taken;
        }
        return false;
    }

    /// In a round in flight, a dialog freezes the field and no dialog means play.
    void CheckRound(const std::string& where, const View& v) {
        auto* game = dynamic_cast<GamePlayTest*>(v.scene);
        if (!game) return;
        const GamePlayTest::tagData& data = game->GetData();
        if (!data.bLaunched || data.bWin || data.bLose) return;
        if (v.dialogs.empty()) {
            if (data.bPause) Fail(where, "the round stays paused with no dialog over it");
            return;
        }
        // Runs 15 steps and compares the balls and the time bar. The caller has taken its
        // snapshots by then, so this run does not enter the recorded effect.
        const auto before = d->balls();
        const float bar = d->timeBar();
        d->step(15);
        const auto after = d->balls();
        bool moved = before.size() != after.size() || bar != d->timeBar();
        // Stops at the first difference. A differing count has set moved already, so both lists
        // are equally long when indexed.
        for (size_t i = 0; !moved && i < before.size(); ++i) moved = before[i].position != after[i].position;
        if (moved) Fail(where, "the round goes on under " + DialogName(v.screen.Top()));
    }

    /// One action still to try on a screen, after the same-screen actions that revealed it.
    struct Try {
        Action action;
        std::vector<Action> prelude;
        bool fresh = false;    // must start from its own prelude (the "no" of a raised answer)
        bool leaving = false;  // a yes whose dialog is left before the credit: checked, not charted
    };

    static Action ActionFor(const Button& b) {
        Action a;
        a.button = b.id;
        // Searches from the end, so an at sign inside a name does no harm: Map/List@75 gives list
        // Map/List and percent 75.
        const size_t mark = b.list.rfind('@');
        if (mark != std::string::npos) {
            a.list = b.list.substr(0, mark);
            a.percent = static_cast<float>(std::atoi(b.list.c_str() + mark + 1));
        }
        return a;
    }

    struct Pending {
        std::string key;
        std::vector<Action> path;
        int depth = 0;  // screens from the starting one
    };

    void Explore() {
        std::deque<Pending> queue;
        if (!Start({}, "")) return;
        const std::string first = Read(*d).key;
        graph.states.push_back(first);
        queue.push_back({first, {}, 0});
        std::set<std::string> seen{first};
        bool fresh = true;  // d stands at the front state, reached by its path alone

        while (!queue.empty()) {
            const Pending p = queue.front();
            queue.pop_front();
            if (!fresh && !Start(p.path, p.key)) continue;
            fresh = false;
            const std::string& key = p.key;
            const View at = Read(*d);
            CheckScreen(key, at);
            if (p.depth >= root.depth) {
                graph.edges[key];  // listed, not walked
                continue;
            }
            std::vector<Try> tries;
            std::set<std::string> listed;
            for (const Button& b : ListButtons(*d, at)) {
                tries.push_back({ActionFor(b), {}, false});
                listed.insert(b.id);
            }
            Action back;
            back.back = true;
            tries.push_back({back, {}, false});

            // The relive dialog gives up by itself after 5 s: each try starts afresh.
            const bool timed = !at.dialogs.empty() && at.screen.Top() == UI_RELIVE;
            bool here = true;             // d is still at key after the last action
            std::vector<Action> prelude;  // same-screen actions done in this session
            auto restart = [&](const Try& t) {
                std::vector<Action> full = p.path;
                full.insert(full.end(), t.prelude.begin(), t.prelude.end());
                if (!Start(full, key)) return false;
                prelude = t.prelude;
                return true;
            };
            for (size_t i = 0; i < tries.size(); ++i) {
                const Try t = tries[i];
                Action a = t.action;
                if ((!here || timed || t.fresh) && !restart(t)) {
                    here = false;
                    continue;
                }
                Snapshot before = Take(*d);
                Outcome done;
                ++graph.actions;
                if (!Perform(*d, a, &done)) {
                    // Moved or hidden by an earlier tap of this session: try from its own prelude.
                    if (!restart(t) || (before = Take(*d), !Perform(*d, a, &done))) {
                        Fail(key, a.Label() + " could not be found again to tap");
                        here = false;
                        continue;
                    }
                }
                const bool raised = done.raised;
                if (t.leaving) {
                    here = false;
                    if (!done.left) continue;  // the dialog had gone already
                    ++graph.leftEarly;
                    Check(key, a, before, Take(*d), done);
                    continue;
                }
                if (raised) {  // the same tap answered no, from the same start
                    Try no = t;
                    no.action.answer = Answer::NO;
                    no.fresh = true;
                    tries.insert(tries.begin() + static_cast<long>(i) + 1, no);
                    // And the yes once more for every frame between the answer and its
                    // credit, the dialog that asked left by Back or by its close button.
                    for (int k = 0; !at.dialogs.empty() && k <= done.creditFrame; ++k)
                        for (bool byBack : {true, false}) {
                            Try leave = t;
                            leave.action = a;
                            leave.action.leaveAfter = k;
                            leave.action.leaveByBack = byBack;
                            leave.fresh = true;
                            leave.leaving = true;
                            tries.push_back(leave);
                        }
                }
                if (t.fresh && a.answer == Answer::NO && !raised && d->hostCalls("play_Video") == 0 &&
                    d->hostCalls("BuyCoins") == 0)
                    Fail(key, a.Label() + " raised no video or purchase when tried again");
                const Snapshot after = Take(*d);
                graph.edges[key].push_back(Check(key, a, before, after, done));

                const bool sameScene = after.view.scene == before.view.scene;
                if (sameScene && after.view.key == key) {
                    prelude.push_back(a);
                    here = true;
                    // Buttons this action revealed are tried after it.
                    for (const Button& b : ListButtons(*d, after.view)) {
                        if (!listed.insert(b.id).second) continue;
                        tries.push_back({ActionFor(b), prelude, false});
                    }
                    continue;
                }
                here = false;
                if (!sameScene || !after.view.scene) continue;  // another scene: its own crawl walks it
                if (seen.insert(after.view.key).second) {
                    graph.states.push_back(after.view.key);
                    std::vector<Action> next = p.path;
                    next.insert(next.end(), prelude.begin(), prelude.end());
                    next.push_back(a);
                    queue.push_back({after.view.key, next, p.depth + 1});
                }
            }
            CheckBackIsTheButton(key, at);
        }
        CheckNoLocks();
    }

    /// One walk of a chain: dialog i (bottom first) closed by Back when bit i of backs is
    /// set; the ask's answer after `moment` closes (-1: never, the player aborts).
    void WalkOnce(const Chain& chain, unsigned backs, int moment) {
        std::ostringstream name;
        name << chain.name << " [";
        for (size_t i = chain.closes.size(); i-- > 0;)
            name << ((backs >> i) & 1u ? "Back" : chain.closes[i]) << (i ? ", " : "");
        name << "; answer "
             << (chain.ask.empty() ? "none"
                 : moment < 0      ? "never"
                                   : "after " + std::to_string(moment) + " closes")
             << "]";
        const std::string walk = name.str();
        if (!Start({}, "")) return;
        auto act = [&](Action a) {
            Snapshot before = Take(*d);
            Outcome done;
            ++graph.actions;
            if (!Perform(*d, a, &done)) {
                Fail(walk, before.view.key + ": " + a.Label() + " is not on screen");
                return false;
            }
            Check(walk + " " + before.view.key, a, before, Take(*d), done);
            return true;
        };
        for (const std::string& tap : chain.opens) {
            Action a;
            a.button = tap;
            if (!act(a)) return;
        }
        if (Read(*d).screen.dialogs.size() != chain.closes.size()) {
            Fail(walk, "the taps open " + Read(*d).key + ", not " + std::to_string(chain.closes.size()) +
                           " dialogs");
            return;
        }
        // The ask: the host's screen comes up and goes away unanswered; the answer comes later.
        Snapshot asked = Take(*d);
        Action ask;
        ask.button = chain.ask;
        ask.answer = Answer::YES;
        int purchase = 0;
        if (!chain.ask.empty()) {
            pf::Widget* w = FindButton(*d, asked.view, ask);
            if (!w) {
                Fail(walk, chain.ask + " is not on screen");
                return;
            }
            d->tapNode(w);
            for (int number : kPurchases)
                if (d->host().isPurchasePending(number)) purchase = number;
            if (!d->closeHostScreen()) {
                Fail(walk, chain.ask + " raised no video or purchase");
                return;
            }
            d->step(2);
        }
        auto answer = [&](int closed) {
            if (closed != moment) return;
            const View before = Read(*d);
            if (purchase)
                d->hostAnswersPurchase(purchase);
            else
                d->hostAnswersVideo();
            Settle(*d);
            const View after = Read(*d);
            const std::string where = walk + " " + before.key + " → the host's answer";
            CheckScreen(where, after);
            if (const std::string why = OutOfBounds(ReadFacts(*d, after)); !why.empty()) Fail(where, why);
            if (after.scene == before.scene && !before.dialogs.empty() && after.dialogs.empty())
                CheckRoundRuns(where, after);
        };
        const View opened = Read(*d);
        for (size_t k = 0; k < chain.closes.size(); ++k) {
            answer(static_cast<int>(k));
            const size_t i = chain.closes.size() - 1 - k;  // top first
            const View v = Read(*d);
            if (!v.scene || v.scene != opened.scene) break;  // another scene: the chain has ended
            if (std::find(v.screen.dialogs.begin(), v.screen.dialogs.end(), opened.screen.dialogs[i]) ==
                v.screen.dialogs.end())
                continue;  // it closed by itself (a credited offer)
            Action close;
            close.back = (backs >> i) & 1u;
            close.button = chain.closes[i];
            if (!act(close)) return;
        }
        answer(static_cast<int>(chain.closes.size()));
        const Snapshot end = Take(*d);
        if (!chain.ask.empty()) {
            // Paid or watched for, it is credited once, wherever the player went meanwhile.
            Action credited = ask;
            if (moment < 0) credited.answer = Answer::NO;
            if (const std::string why = Unexplained(asked.view.screen, credited, asked.facts, end.facts);
                !why.empty())
                Fail(walk, why);
        }
        if (chain.revives && moment >= 0 && (!d->game() || d->lost()))
            Fail(walk, "the relive video was watched, yet the round is lost");
    }

    /// Back over a dialog leads where its close or continue button leads, with the same effects.
    void CheckBackIsTheButton(const std::string& key, const View& at) {
        if (at.dialogs.empty()) return;
        const std::string button = BackButton(at.screen.Top());
        const auto it = graph.edges.find(key);
        if (button.empty() || it == graph.edges.end()) return;
        const Edge* back = nullptr;
        const Edge* press = nullptr;
        for (const Edge& e : it->second) {
            if (e.action.back) back = &e;
            if (!e.action.back && e.action.button == button && e.action.answer != Answer::NO && !press)
                press = &e;
        }
        if (!back || !press) return;  // a close button not shown cannot be pressed, by Back either
        if (back->to != press->to || back->effect != press->effect)
            Fail(key, "Back leads to " + back->to + " (" + back->effect + ") where " + button + " leads to " +
                          press->to + " (" + press->effect + ")");
    }

    void CheckScreen(const std::string& where, const View& v) {
        for (const std::string& f : v.failures) Fail(where, f);
        if (v.scene && AllowedStack(v.screen).empty())
            Fail(where, "this stack of dialogs is not one the game opens");
        if (v.scene && LeftDialogs(v.scene) > 0) Fail(where, "a closed dialog's node is left in the scene");
    }

    /// Dialogs in the scene, shown or not, that the UI manager does not hold.
    static int LeftDialogs(pf::Node* node) {
        int n = 0;
        for (const auto& child : node->getChildren()) {
            if (auto* dlg = dynamic_cast<PopDlgBase*>(child.get())) {
                bool known = false;
                for (eUIType type : kAllTypes)
                    known = known || UIManager::GetInstance()->GetUINode(type) == dlg;
                n += known ? 0 : 1;
            }
            n += LeftDialogs(child.get());
        }
        return n;
    }

    /// Once the last dialog over a round has closed, the round runs: a launched ball
    /// moves and the time bar drains within a second. Probes the round, so the
    /// explorer leaves this session afterwards.
    void CheckRoundRuns(const std::string& where, const View& v) {
        auto* game = dynamic_cast<GamePlayTest*>(v.scene);
        if (!game || game->GetData().bWin || game->GetData().bLose) return;
        if (!game->GetData().bLaunched) {
            d->touchDown(d->launchPoint());
            d->touchUp(d->launchPoint());
            d->step(1);
        }
        if (!d->launched()) {
            Fail(where, "the waiting ball cannot be launched once the last dialog has closed");
            return;
        }
        const auto before = d->balls();
        const float bar = d->timeBar();
        d->run(1.f);
        const auto after = d->balls();
        bool moved = before.size() != after.size();
        for (size_t i = 0; !moved && i < before.size(); ++i) moved = before[i].position != after[i].position;
        if (!moved) Fail(where, "the last dialog has closed, but the launched ball does not move");
        if (!(d->timeBar() < bar)) Fail(where, "the last dialog has closed, but the time bar does not drain");
    }

    Edge Check(const std::string& key, const Action& a, const Snapshot& before, const Snapshot& after,
               const Outcome& done) {
        Edge e;
        e.action = a;
        const std::string where = key + " → " + a.Label();
        if (!after.view.scene) {
            Fail(where, "the game stopped running");
            e.to = "nothing";
            return e;
        }
        const bool sameScene = after.view.scene == before.view.scene;
        e.to = sameScene ? after.view.key : "new " + after.view.key;
        CheckScreen(where, after.view);
        CheckRound(where, after.view);
        if (done.storeCoinsLeft) Fail(where, "the store closed, but coins of its purchase fly on");
        if (const std::string why = OutOfBounds(after.facts); !why.empty()) Fail(where, why);
        if (sameScene && !before.view.dialogs.empty() && after.view.dialogs.empty()) {
            if (!SceneTakesTouches(after.view))
                Fail(where, "the scene takes no touch once its dialogs are gone");
            CheckRoundRuns(where, after.view);
        }

        if (const std::string why = Unexplained(before.view.screen, a, before.facts, after.facts);
            !why.empty())
            Fail(where, why);

        std::vector<std::string> effect;
        std::vector<std::string> calls;
        bool exitAsked = false;
        const auto& log = d->hostLog();
        std::vector<std::string> tokens;
        for (size_t i = before.hostCalls; i < log.size() && i < after.hostCalls; ++i) {
            if (log[i].method == "on_Exit") exitAsked = true;
            if (log[i].method == "SetAdjustEvent") {
                std::string token = log[i].args;
                token.erase(std::remove_if(token.begin(), token.end(),
                                           [](char c) { return c == '[' || c == ']' || c == '"'; }),
                            token.end());
                if (std::find(tokens.begin(), tokens.end(), token) == tokens.end()) tokens.push_back(token);
            }
            if (!Notable(log[i].method)) continue;
            std::string call = log[i].method;
            if (call == "BuyCoins") call += " " + log[i].args;
            if (std::find(calls.begin(), calls.end(), call) == calls.end()) calls.push_back(call);
        }
        const std::string gained = DescribeChange(before.facts, after.facts);
        if (!gained.empty()) effect.push_back(gained);
        std::vector<std::string> keys;
        for (const auto& [k, v] : after.stored) {
            const auto it = before.stored.find(k);
            if (it != before.stored.end() && it->second == v) continue;
            // Gold, props and skins are told above already.
            if (k.rfind("m_sKeyProp", 0) == 0 || k.rfind("m_sKeyBallBuy", 0) == 0) continue;
            if (k == "m_sKeyBallUsedID" && after.facts.skinInUse != before.facts.skinInUse) continue;
            keys.push_back(k);
        }
        if (!keys.empty()) effect.push_back("stores " + Join(keys, ", "));
        if (!calls.empty()) effect.push_back("host: " + Join(calls, ", "));
        if (!tokens.empty()) effect.push_back("analytics " + Join(tokens, ", "));

        const bool moved = !sameScene || after.view.key != key;
        const bool changed = moved || after.look != before.look || after.stored != before.stored ||
                             after.hostActs != before.hostActs;
        if (!moved && after.look != before.look && gained.empty() && keys.empty()) {
            effect.push_back("the screen changes");
            if (std::getenv("BF_CRAWL_DEBUG"))
                std::fprintf(stderr, "%s\n  before: %s\n  after:  %s\n", where.c_str(), before.look.c_str(),
                             after.look.c_str());
        }
        if (a.back) {
            // Back must lead out: to another screen, or to the host's exit question.
            if (!moved && !exitAsked) {
                const std::string why = BackIgnored(before.view.screen);
                if (why.empty())
                    Fail(where, "Back does not lead out of this screen");
                else
                    effect.push_back("nothing, by design: " + why);
            }
        } else if (!changed) {
            const std::string why = Inert(before.view.screen, a.button, before.facts);
            if (why.empty())
                Fail(where, "the button changes nothing a player could see or keep");
            else
                effect.push_back("nothing, by design: " + why);
        }
        e.effect = Join(effect, "; ");
        return e;
    }

    static std::string DescribeChange(const Facts& a, const Facts& b) {
        std::vector<std::string> parts;
        for (const auto& [item, n] : b.stock) {
            const int was = a.stock.count(item) ? a.stock.at(item) : 0;
            if (n != was)
                parts.push_back(ItemName(item) + " " + (n > was ? "+" : "") + std::to_string(n - was));
        }
        for (int skin : b.skins)
            if (!a.skins.count(skin)) parts.push_back("skin " + std::to_string(skin) + " owned");
        if (b.skinInUse != a.skinInUse) parts.push_back("skin " + std::to_string(b.skinInUse) + " in use");
        if (b.unlockNormal != a.unlockNormal)
            parts.push_back("level " + std::to_string(b.unlockNormal) + " open");
        if (b.unlockHard != a.unlockHard)
            parts.push_back("hard level " + std::to_string(b.unlockHard) + " open");
        return Join(parts, ", ");
    }

    // Every screen with a dialog must have a way out: some actions that lead to
    // fewer dialogs, another scene or the host's exit question.
    static size_t Dialogs(const std::string& key) {
        // Home + Settings > Help has the plus and one further mark, so it gives 2; a bare scene
        // such as Round (flying) gives 0.
        if (key.find(" + ") == std::string::npos) return 0;
        return 1 + static_cast<size_t>(std::count(key.begin(), key.end(), '>'));
    }
    // Searches the finished graph from each walked state with dialogs. Passing through other
    // screens is fine: Home + Settings > Help has a way out once some chain of actions reaches a
    // state with fewer than two dialogs. Two dialogs that lead only to each other are both
    // reported.
    void CheckNoLocks() {
        for (const auto& [start, edges] : graph.edges) {
            if (edges.empty() || Dialogs(start) == 0) continue;
            std::set<std::string> reached{start};
            std::deque<std::string> next{start};
            bool out = false;
            while (!next.empty() && !out) {
                const std::string s = next.front();
                next.pop_front();
                const auto it = graph.edges.find(s);
                if (it == graph.edges.end() || it->second.empty()) {
                    out = s != start;  // beyond the walked part: not judged
                    continue;
                }
                for (const Edge& e : it->second) {
                    if (e.to.rfind("new ", 0) == 0 || Dialogs(e.to) < Dialogs(start) ||
                        e.effect.find("on_Exit") != std::string::npos)
                        out = true;
                    if (reached.insert(e.to).second) next.push_back(e.to);
                }
            }
            if (!out) Fail(start, "no button and no Back leads out of it: the player is locked in");
        }
    }
};

}  // namespace

std::string Action::Label() const {
    if (back) return "Back";
    std::string s = button;
    if (answer == Answer::YES && leaveAfter >= 0)
        s += std::string(" [yes, ") + (leaveByBack ? "Back" : "closed") + " " + std::to_string(leaveAfter) +
             " frames after]";
    else if (answer == Answer::YES)
        s += " [yes]";
    if (answer == Answer::NO) s += " [no]";
    return s;
}

Graph Crawl(const Root& root) {
    Explorer c{root, {}, nullptr, {}};
    c.Explore();
    c.d.reset();
    UIManager::GetInstance()->ResetUI();
    return c.graph;
}

Graph WalkChain(const Chain& chain) {
    Explorer c{chain.root, {}, nullptr, {}};
    const size_t n = chain.closes.size();
    const int moments = chain.ask.empty() ? 0 : static_cast<int>(n) + 1;
    for (unsigned backs = 0; backs < (1u << n); ++backs)
        for (int moment = -1; moment < moments; ++moment) c.WalkOnce(chain, backs, moment);
    c.d.reset();
    UIManager::GetInstance()->ResetUI();
    return c.graph;
}

std::string Markdown(const Root& root, const Graph& graph) {
    std::ostringstream out;
    out << "## " << root.name << "\n\n" << root.title << "\n\n";
    // Follows the order of discovery; the edges map would give the keys in alphabetical order.
    for (const std::string& state : graph.states) {
        out << "### " << state << "\n\n";
        const auto it = graph.edges.find(state);
        if (it == graph.edges.end() || it->second.empty()) {
            out << "Not walked: the crawl's depth ends here.\n\n";
            continue;
        }
        out << "| action | leads to | what else happens |\n|---|---|---|\n";
        for (const Edge& e : it->second) {
            const std::string to = e.to == state ? "stays" : e.to;
            out << "| `" << e.action.Label() << "` | " << to << " | " << e.effect << " |\n";
        }
        out << "\n";
    }
    return out.str();
}

}  // namespace crawl
