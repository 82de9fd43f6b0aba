// The keyboard focus: the nearest button in each direction, Tab in reading
// order, the top layer and the buttons it lets through, each layer's memory,
// Enter pressing as a tap does, the mark that a key shows and a touch hides,
// and lists that scroll (and dress their buttons) to follow the focus.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Director.h"
#include "platform/input/EventDispatcher.h"
#include "platform/render/LayerColor.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusMark.h"
#include "platform/ui/ScrollView.h"
#include "tests/platform/ui/UiFixture.h"

namespace {

using pf::Focus;
using pf::FocusMove;
using pf::KeyCode;
using pf::Size;
using pf::Vec2;
using pf::Widget;

// Describes one button by its centre in the parent's coordinates, with y growing upward, so a
// larger y is higher on the screen. In kGrid the default size leaves gaps of 100 between columns
// and 220 between rows.
struct Spot {
    const char* name;
    Vec2 centre;
    Size size{100.f, 80.f};
};

// Drives the one shared Focus against the fixture's scene. Buttons made here report to log, keys
// reach the focus either directly through move() or through the dispatcher once listenLikeAScene()
// has run, and focusedName() reads the result back as text.
class FocusTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        focus().attach();
        // With the mark hidden, the first key would only show it. Showing it here lets a test's
        // first key move or press at once.
        focus().setMarkShown(true);
    }
    void TearDown() override {
        // Focus is a singleton, so a mark left on would carry over into whatever test runs next.
        focus().setMarkShown(false);
        UiTest::TearDown();
    }
    static Focus& focus() { return Focus::getInstance(); }

    /// A button (a widget with a touch callback) in parent, or the scene.
    Widget* button(const Spot& s, pf::Node* parent = nullptr) {
        auto w = box(s.name, s.centre, s.size);
        // The callback is what makes the widget a button to the focus: a touchable widget without
        // one is no candidate, as the panel further down shows.
        log.attach(*w);
        (parent ? parent : scene.get())->addChild(w);
        return w.get();
    }
    void place(const std::vector<Spot>& spots) {
        for (const Spot& s : spots) button(s);
    }
    /// A node covering the screen that swallows every touch, as a dialog does.
    pf::Node* layer(bool swallow = true, Size size = Size(720.f, 1280.f)) {
        auto n = pf::Node::create();
        n->setName("layer");
        n->setContentSize(size);
        scene->addChild(n, 100);
        auto l = pf::EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [](pf::Touch*, pf::Event*) { return true; };
        pf::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(l, n.get());
        return n.get();
    }
    std::string focusedName() {
        Widget* w = focus().focused();
        return w ? w->getName() : "none";
    }
    /// Moves the focus onto the named button by Tab.
    void focusOn(const std::string& name) {
        // Tab wraps, so one round over the candidates is enough to meet the name: with the ten
        // buttons of kGrid the loop makes at most 11 moves. It makes none if the focus is there
        // already, and an unknown name ends the loop instead of spinning forever.
        for (size_t i = 0; i <= focus().candidates().size() && focusedName() != name; ++i)
            focus().move(FocusMove::NEXT);
        ASSERT_EQ(focusedName(), name);
    }
    static void key(KeyCode k) {
        pf::EventDispatcher::getInstance().dispatchKeyPressed(k);
        pf::EventDispatcher::getInstance().dispatchKeyReleased(k);
    }
    /// Keys go to the focus the way the scenes hand them over.
    void listenLikeAScene() {
        auto keys = pf::EventListenerKeyboard::create();
        // handleKey() answers whether the focus took the press. What it declines lands in passed,
        // which stands in for the scene's own key handling, so an empty passed means the focus
        // used the keys.
        keys->onKeyPressed = [this](KeyCode k, pf::Event*) {
            if (!focus().handleKey(k, true)) passed.push_back(k);
        };
        keys->onKeyReleased = [](KeyCode k, pf::Event*) { focus().handleKey(k, false); };
        pf::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(keys, scene.get());
    }

    uitest::TouchLog log;
    std::vector<KeyCode> passed;  // presses the focus left to the scene
};

// --- Moving -----------------------------------------------------------------------

// A 3 x 3 grid of buttons with a wide one over it.
const std::vector<Spot> kGrid = {
    {"r0c0", {160.f, 300.f}}, {"r0c1", {360.f, 300.f}},
    {"r0c2", {560.f, 300.f}}, {"r1c0", {160.f, 600.f}},
    {"r1c1", {360.f, 600.f}}, {"r1c2", {560.f, 600.f}},
    {"r2c0", {160.f, 900.f}}, {"r2c1", {360.f, 900.f}},
    {"r2c2", {560.f, 900.f}}, {"wide", {360.f, 1100.f}, {500.f, 100.f}},
};

struct MoveCase {
    const char* what;
    std::vector<Spot> spots;
    const char* from;
    FocusMove where;
    const char* to;  // the same as from when nothing lies that way
};

class FocusMoves : public FocusTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(FocusMoves, GoToTheNearestButtonThatWay) {
    const MoveCase& c = GetParam();
    place(c.spots);
    focusOn(c.from);
    // move() returns whether the focus changed. The std::string makes this a comparison of text,
    // not of two char pointers: for "nothing beyond the edge" both are "r1c2", so false is
    // expected and the focus must stay.
    EXPECT_EQ(focus().move(c.where), std::string(c.to) != c.from);
    EXPECT_EQ(focusedName(), c.to);
}

// The wide button spans x 110 to 610, so it lies straight above the three columns, and going down
// from its middle at 360 meets r2c1. In the axis cases the focus is at (100, 600): far is 600 away
// but level, while aside is about 180 away, 100 across and 150 up. The level one wins; without
// far, aside is still taken.
INSTANTIATE_TEST_SUITE_P(
    Layouts, FocusMoves,
    testing::Values(MoveCase{"right in a row", kGrid, "r1c1", FocusMove::RIGHT, "r1c2"},
                    MoveCase{"left in a row", kGrid, "r1c1", FocusMove::LEFT, "r1c0"},
                    MoveCase{"up a column", kGrid, "r1c1", FocusMove::UP, "r2c1"},
                    MoveCase{"down a column", kGrid, "r1c1", FocusMove::DOWN, "r0c1"},
                    MoveCase{"the next row, not the one beyond", kGrid, "r0c0", FocusMove::UP, "r1c0"},
                    MoveCase{"nothing beyond the edge", kGrid, "r1c2", FocusMove::RIGHT, "r1c2"},
                    MoveCase{"nothing below the bottom row", kGrid, "r0c1", FocusMove::DOWN, "r0c1"},
                    MoveCase{"a wide button above a corner", kGrid, "r2c0", FocusMove::UP, "wide"},
                    MoveCase{"down from a wide button lands under its middle", kGrid, "wide", FocusMove::DOWN,
                             "r2c1"},
                    MoveCase{"along the axis beats nearer but further round",
                             {{"from", {100.f, 600.f}}, {"far", {700.f, 600.f}}, {"aside", {200.f, 750.f}}},
                             "from",
                             FocusMove::RIGHT,
                             "far"},
                    MoveCase{"further round when nothing lies along the axis",
                             {{"from", {100.f, 600.f}}, {"aside", {200.f, 750.f}}},
                             "from",
                             FocusMove::RIGHT,
                             "aside"},
                    MoveCase{"a button level with the focus is not above it",
                             {{"from", {100.f, 600.f}}, {"level", {400.f, 600.f}}},
                             "from",
                             FocusMove::UP,
                             "from"}),
    [](const testing::TestParamInfo<MoveCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "right in a row"
        // becomes "right_in_a_row". info is const, hence the copy.
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ' || ch == ',') ch = '_';
        return name;
    });

TEST_F(FocusTest, TabGoesInReadingOrderAndWrapsBothWays) {
    // Rows a few units off level still read as one row; rows read top to bottom.
    place({{"b2", {500.f, 700.f}},
           {"a1", {150.f, 905.f}},
           {"b1", {150.f, 690.f}},
           {"a2", {400.f, 900.f}},
           {"c1", {360.f, 300.f}}});
    // The buttons were added out of order, so the order of creation cannot pass for reading order.
    // b1 lies 10 units below b2 and still comes first, because the two count as one row and b1 is
    // further left.
    focusOn("a1");
    std::vector<std::string> forward;
    for (int i = 0; i < 5; ++i) {
        focus().move(FocusMove::NEXT);
        forward.push_back(focusedName());
    }
    EXPECT_EQ(forward, (std::vector<std::string>{"a2", "b1", "b2", "c1", "a1"}));
    focus().move(FocusMove::PREVIOUS);
    EXPECT_EQ(focusedName(), "c1");
}

// --- Which buttons -----------------------------------------------------------------

TEST_F(FocusTest, OnlyButtonsATapCouldPressTakeTheFocus) {
    place({{"shown", {360.f, 600.f}}});
    button({"hidden", {360.f, 800.f}})->setVisible(false);
    button({"disabled", {360.f, 400.f}})->setEnabled(false);
    button({"untouchable", {160.f, 600.f}})->setTouchEnabled(false);
    button({"offscreen", {360.f, 1500.f}});
    auto panel = box("panel", Vec2(560.f, 600.f), Size(150.f, 150.f));  // touchable, no listener
    scene->addChild(panel);
    auto off = box("off", Vec2(360.f, 200.f), Size(200.f, 100.f));
    off->setEnabled(false);
    scene->addChild(off);
    button({"inDisabled", {100.f, 50.f}}, off.get());
    std::vector<std::string> names;
    for (Widget* w : focus().candidates()) names.push_back(w->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"shown"}));
}

TEST_F(FocusTest, TheLargestButtonNearestTheMiddleIsFocusedFirstUnlessTheLayerNamesOne) {
    place({{"small", {360.f, 640.f}, {60.f, 60.f}},
           {"bigLow", {360.f, 200.f}, {300.f, 100.f}},
           {"bigMiddle", {360.f, 700.f}, {300.f, 100.f}}});
    // small sits on the exact middle (360, 640) but has 3600 square units against 30000, so size
    // counts first. Of the two equal large ones, bigMiddle is 60 from the middle and bigLow 440.
    EXPECT_EQ(focusedName(), "bigMiddle");
    auto preferred = box("preferred", Vec2(100.f, 100.f), Size(50.f, 50.f));
    log.attach(*preferred);
    scene->addChild(preferred);
    focus().setDefault(scene.get(), preferred.get());
    // The player's own choice stays; a fresh layer starts at its default.
    EXPECT_EQ(focusedName(), "bigMiddle");
    // The layer has had no focus yet, so its default applies even though chosen is 40 x 40 while
    // inTop is larger and exactly central. The default is set before focusedName() asks.
    pf::Node* top = layer();
    auto inTop = box("inTop", Vec2(360.f, 640.f), Size(100.f, 100.f));
    log.attach(*inTop);
    top->addChild(inTop);
    auto chosen = box("chosen", Vec2(360.f, 400.f), Size(40.f, 40.f));
    log.attach(*chosen);
    top->addChild(chosen);
    focus().setDefault(top, chosen.get());
    EXPECT_EQ(focusedName(), "chosen");
}

// A layer shuts out what is beneath it when it swallows touches, covers the whole screen and is
// visible; the table breaks these conditions one at a time.
struct LayerCase {
    const char* what;
    bool swallow;
    Size size;
    bool visible;
    bool covers;  // the buttons beneath are shut out
};

class FocusLayers : public FocusTest, public testing::WithParamInterface<LayerCase> {};

TEST_P(FocusLayers, AFullScreenSwallowingLayerShutsOutTheButtonsBeneath) {
    const LayerCase& c = GetParam();
    place({{"beneath", {360.f, 300.f}}});
    pf::Node* top = layer(c.swallow, c.size);
    top->setVisible(c.visible);
    button({"onTop", {360.f, 600.f}}, top);
    std::vector<std::string> names;
    for (Widget* w : focus().candidates()) names.push_back(w->getName());
    if (c.covers) {
        EXPECT_EQ(names, (std::vector<std::string>{"onTop"}));
        EXPECT_EQ(focus().currentLayer(), top);
        EXPECT_TRUE(focus().isSceneCovered());
    } else {
        // onTop is left unchecked here: in the hidden case it is hidden along with its parent, so
        // beneath is the name that must be there whichever condition was broken.
        EXPECT_NE(std::find(names.begin(), names.end(), "beneath"), names.end());
        EXPECT_EQ(focus().currentLayer(), scene.get());
        EXPECT_FALSE(focus().isSceneCovered());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FocusLayers,
    testing::Values(LayerCase{"dialog", true, Size(720.f, 1280.f), true, true},
                    LayerCase{"larger than the screen", true, Size(900.f, 1500.f), true, true},
                    LayerCase{"a panel", true, Size(400.f, 400.f), true, false},
                    LayerCase{"lets touches through", false, Size(720.f, 1280.f), true, false},
                    LayerCase{"hidden", true, Size(720.f, 1280.f), false, false}),
    [](const testing::TestParamInfo<LayerCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST_F(FocusTest, AScreenGetsItsFocusBackWhenTheLayerOverItGoes) {
    place(kGrid);
    focusOn("r2c2");
    pf::Node* top = layer();
    button({"yes", {200.f, 600.f}}, top);
    button({"no", {500.f, 600.f}}, top);
    focusOn("no");
    // The pointers to the layer and its buttons must not be used from here on. The scene gets the
    // button remembered for it, not a first choice made anew, which would be wide, the largest.
    top->removeFromParent();
    EXPECT_EQ(focusedName(), "r2c2");
}

TEST_F(FocusTest, ASceneThatPlaysTheArrowsKeepsThemUntilUpOrTabAsksForItsButtons) {
    place(kGrid);
    listenLikeAScene();
    focus().setSceneFocus(scene.get(), pf::SceneFocus::ON_REQUEST);
    focus().setDefault(scene.get(), dynamic_cast<Widget*>(scene->getChildByName("r1c1")));
    EXPECT_EQ(focus().currentLayer(), nullptr);
    key(KeyCode::KEY_LEFT);
    key(KeyCode::KEY_ENTER);
    EXPECT_EQ(passed, (std::vector<KeyCode>{KeyCode::KEY_LEFT, KeyCode::KEY_ENTER}));
    EXPECT_TRUE(log.lines.empty());

    // The rows build on each other, so their order matters: the first shows the default r1c1 and
    // presses r1c2, the second starts from that remembered r1c2 and goes back to r1c1, and the
    // third starts there and goes up to r2c1.
    struct Ask {
        KeyCode key;
        const char* shown;  // where the focus is when asked for (the scene remembers it)
        KeyCode then;
        const char* pressed;
    };
    for (const Ask& ask : {Ask{KeyCode::KEY_UP, "r1c1", KeyCode::KEY_RIGHT, "r1c2"},
                           Ask{KeyCode::KEY_DOWN, "r1c2", KeyCode::KEY_LEFT, "r1c1"},
                           Ask{KeyCode::KEY_TAB, "r1c1", KeyCode::KEY_UP, "r2c1"}}) {
        passed.clear();
        log.lines.clear();
        key(ask.key);
        EXPECT_TRUE(focus().isRequested());
        EXPECT_EQ(focusedName(), ask.shown) << "asking only shows the focus";
        key(ask.then);
        key(KeyCode::KEY_ENTER);
        const std::string name = ask.pressed;
        EXPECT_EQ(log.lines, (std::vector<std::string>{name + ":began", name + ":ended"}));
        EXPECT_FALSE(focus().isRequested()) << "a press gives the arrows back";
        key(KeyCode::KEY_LEFT);
        // Just the last LEFT is here: the asking key, the move and Enter were taken by the focus,
        // and once the press ended the request the arrows went to the scene again.
        EXPECT_EQ(passed, (std::vector<KeyCode>{KeyCode::KEY_LEFT}));
    }

    // Back or a touch give the arrows back without pressing anything.
    key(KeyCode::KEY_UP);
    passed.clear();
    key(KeyCode::KEY_BACK);
    EXPECT_FALSE(focus().isRequested());
    EXPECT_TRUE(passed.empty()) << "that Back only put the focus away";
    key(KeyCode::KEY_UP);
    tap(Vec2(20.f, 20.f));
    EXPECT_FALSE(focus().isRequested());

    // A layer over the scene has the focus without asking.
    pf::Node* top = layer();
    button({"ok", {360.f, 600.f}}, top);
    passed.clear();
    log.lines.clear();
    key(KeyCode::KEY_LEFT);  // shows the mark a touch hid
    key(KeyCode::KEY_ENTER);
    EXPECT_TRUE(passed.empty()) << "a dialog over the round takes the arrows";
    EXPECT_EQ(log.lines, (std::vector<std::string>{"ok:began", "ok:ended"}));
}

// --- Keys, presses and the mark ------------------------------------------------

TEST_F(FocusTest, EnterPressesTheFocusedButtonAsATapDoes) {
    place(kGrid);
    listenLikeAScene();
    focusOn("r1c1");
    key(KeyCode::KEY_RIGHT);
    key(KeyCode::KEY_SPACE);
    key(KeyCode::KEY_ENTER);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"r1c2:began", "r1c2:ended", "r1c2:began", "r1c2:ended"}));
    EXPECT_TRUE(passed.empty());
}

TEST_F(FocusTest, ATouchHidesTheMarkAndTheNextKeyOnlyShowsIt) {
    place(kGrid);
    listenLikeAScene();
    focusOn("r1c1");
    tap(Vec2(20.f, 20.f));  // on nothing
    EXPECT_FALSE(focus().isMarkShown());
    key(KeyCode::KEY_RIGHT);
    EXPECT_TRUE(focus().isMarkShown());
    EXPECT_EQ(focusedName(), "r1c1") << "the first key shows where the focus is";
    tap(Vec2(20.f, 20.f));
    // The tap has hidden the mark again, so this Enter is spent on showing it. The RIGHT after it
    // finds the mark shown and moves the focus from r1c1 to r1c2.
    key(KeyCode::KEY_ENTER);
    EXPECT_TRUE(log.lines.empty()) << "Enter shows the mark before it presses anything";
    key(KeyCode::KEY_RIGHT);
    EXPECT_EQ(focusedName(), "r1c2");
}

TEST_F(FocusTest, AnEnterPressTheSceneTookKeepsItsRelease) {
    place(kGrid);
    listenLikeAScene();
    focus().setSceneFocus(scene.get(), pf::SceneFocus::ON_REQUEST);
    pf::EventDispatcher::getInstance().dispatchKeyPressed(KeyCode::KEY_ENTER);  // the round launches on it
    pf::Node* top = layer();
    button({"ok", {360.f, 600.f}}, top);
    // The release is handed over directly because the listener drops the answer. False means the
    // focus did not take it: the press went to the scene before the dialog opened, so its release
    // is not the dialog's either.
    EXPECT_FALSE(focus().handleKey(KeyCode::KEY_ENTER, false));
    EXPECT_TRUE(log.lines.empty()) << "a dialog that opened meanwhile is not pressed by a stray release";
}

TEST_F(FocusTest, TheMarkFramesTheFocusedButtonOverTheFrame) {
    place(kGrid);
    focusOn("r1c1");
    pf::DrawList list;
    pf::Director::getInstance().collectDrawList(list);
    auto* mark = dynamic_cast<pf::FocusMark*>(pf::Director::getInstance().getOverlay());
    ASSERT_NE(mark, nullptr);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.back().node, mark) << "drawn after everything else";
    const pf::Rect drawn = mark->getDrawnBounds();
    const pf::Rect box = Focus::worldBox(*focus().focused());
    // Strict comparisons on the four sides ask for a frame outside the button: with r1c1 spanning
    // x 310 to 410, it has to start left of 310 and end right of 410.
    EXPECT_LT(drawn.origin.x, box.origin.x);
    EXPECT_LT(drawn.origin.y, box.origin.y);
    EXPECT_GT(drawn.origin.x + drawn.size.width, box.origin.x + box.size.width);
    EXPECT_GT(drawn.origin.y + drawn.size.height, box.origin.y + box.size.height);
    focus().setMarkShown(false);
    pf::Director::getInstance().collectDrawList(list);
    EXPECT_TRUE(list.empty() || list.back().node != mark) << "a hidden mark draws nothing";
}

// --- Lists -------------------------------------------------------------------------

class FocusListTest : public FocusTest {
protected:
    // Four rows fit the view. The inner container is 2000 high for 20 rows, which leaves 1600 to
    // scroll.
    static constexpr float kView = 400.f, kRow = 100.f;
    static constexpr int kRows = 20;
    /// A list of kRows buttons, one per row, the first at the top; with pooled,
    /// only the rows in view (and one beyond each edge) are dressed, as the
    /// level map does it.
    void makeList(bool pooled) {
        auto sv = pf::ScrollView::create();
        sv->setContentSize(Size(400.f, kView));
        sv->setInnerContainerSize(Size(400.f, kRow * kRows));
        sv->setPosition(Vec2(160.f, 400.f));
        scene->addChild(sv);
        list = sv.get();
        // The inner container counts y from its lower edge, so row 0 gets the highest place: it is
        // centred at 1950 and row 19 at 50.
        for (int i = 0; i < kRows; ++i) {
            Widget* b = button({"", {200.f, kRow * (static_cast<float>(kRows - i) - 0.5f)}, {300.f, 80.f}},
                               sv->getInnerContainer());
            b->setName("row" + std::to_string(i));
            rows.push_back(b);
        }
        if (pooled) {
            // Registered before the jump below, so that a scroll the jump reports dresses the rows
            // too; the direct call covers the position before it.
            sv->addEventListener([this](pf::ScrollView*, pf::ScrollView::EventType) { Dress(); });
            Dress();
        }
        sv->jumpToTop();
    }
    void Dress() {
        const float bottom = -list->getInnerContainerPosition().y;  // inner y at the view's lower edge
        for (Widget* b : rows) {
            const float y = b->getPositionY();
            // The margin of one row keeps the next button visible and thus focusable; without it
            // there would be nothing to move to at the view's edge. At the top, bottom is 1600 and
            // y may lie between 1500 and 2100, which dresses rows 0 to 4, with row 4 at 1550 just
            // below the view.
            b->setVisible(y > bottom - kRow && y < bottom + kView + kRow);
        }
    }
    /// Whether the button lies wholly inside the view.
    bool Shows(Widget* b) const {
        const pf::Rect r = Focus::worldBox(*b), v = Focus::worldBox(*list);
        return r.origin.y >= v.origin.y && r.origin.y + r.size.height <= v.origin.y + v.size.height;
    }

    pf::ScrollView* list = nullptr;
    std::vector<Widget*> rows;
};

TEST_F(FocusListTest, TheListScrollsToShowTheFocusedButtonDownToItsEnd) {
    for (bool pooled : {false, true}) {
        SCOPED_TRACE(pooled ? "pooled rows" : "every row built");
        rows.clear();
        scene->removeAllChildren();
        makeList(pooled);
        // On the second pass the focused row of the first is gone, so the focus starts from this
        // default again.
        focus().setDefault(scene.get(), rows.front());
        ASSERT_EQ(focusedName(), "row0");
        for (int i = 1; i < kRows; ++i) {
            ASSERT_TRUE(focus().move(FocusMove::DOWN)) << "row " << i;
            ASSERT_EQ(focusedName(), "row" + std::to_string(i));
            EXPECT_TRUE(Shows(rows[static_cast<size_t>(i)])) << "row " << i;
        }
        EXPECT_FALSE(focus().move(FocusMove::DOWN)) << "the last row";
        // The list has to reach its very end: row 19 spans 10 to 90, so it would show wholly with
        // 10 units left to scroll, at about 99.4 percent, and that is not accepted.
        EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 100.f);
        for (int i = kRows - 2; i >= 0; --i) ASSERT_TRUE(focus().move(FocusMove::UP)) << "row " << i;
        EXPECT_EQ(focusedName(), "row0");
        EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 0.f);
    }
}

}  // namespace
