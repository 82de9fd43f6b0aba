// The dialog framework: a dialog pops in over a scene with exact timing, its
// shade blocks the scene's touches, buttons report their result code once,
// animated and instant closing, the manager's registry across ResetUI and dead
// dialogs, the button entrance, and the no-video notice.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/SceneBase.h"
#include "app/ScreenFit.h"
#include "i18n/LanguageManager.h"
#include "platform/render/LayerColor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/support/Driver.h"
#include "tests/ui/DialogFixture.h"
#include "ui/PopDlgBase.h"
#include "ui/UIManager.h"

namespace fs = std::filesystem;

namespace {

using dlgtest::kFrame;

// A panel in the middle with two buttons; the pause layout the manager hands over.
const char* const kDialogLayout = R"({
  "type": "Layout", "name": "root", "size": [720, 1280],
  "children": [
    { "type": "Layout", "name": "Panel", "size": [500, 400], "position": [110, 440],
      "children": [
        { "type": "Button", "name": "BtnContinue", "normal": "res/res/UI/btn_green.png", "position": [130, 100] },
        { "type": "Button", "name": "BtnHome", "normal": "res/res/UI/btn_red.png", "position": [370, 100] },
        { "type": "Text", "name": "Title", "text": "x", "size": [300, 60], "position": [250, 330] }
      ] }
  ]
})";

// A stand-in dialog: its buttons report the pause dialog's codes.
class TinyDlg : public PopDlgBase {
public:
    static std::shared_ptr<TinyDlg> create() { return pf::make<TinyDlg>(); }
    // The buttons exist only after the base class has loaded the layout, so binding comes second.
    // A layout that failed to load has neither button; the cast then gives null and nothing is
    // bound, while the result still reports the failure.
    bool AddCsb(const std::string& path) override {
        const bool ok = PopDlgBase::AddCsb(path);
        for (const char* name : {"BtnContinue", "BtnHome"}) {
            if (auto* b = dynamic_cast<pf::Widget*>(m_pRoot->getChildByPath(std::string("Panel/") + name)))
                BindButton(b);
        }
        return ok;
    }
    // Counts the calls instead of setting texts, so a test can tell how often the dialog was asked
    // for its language.
    void UpdateLanguage() override { ++languageCalls; }
    void BtnClick(pf::Widget* button) override {
        PopDlgBase::BtnClick(button);
        // Counted apart from the codes, because a press during the entrance gets here although its
        // code is held back.
        ++clicks;
        if (button->getName() == "BtnContinue") BtnClickCB(3);
        if (button->getName() == "BtnHome") BtnClickCB(5);
    }
    int languageCalls = 0;
    int clicks = 0;
};

// A scene with one button in the lower left, away from the dialog's panel.
class TapScene : public SceneBase {
public:
    static std::shared_ptr<TapScene> create() { return pf::make<TapScene>(); }
    bool init() override {
        if (!SceneBase::init()) return false;
        auto b = pf::Button::create("res/res/UI/btn_blue_small.png");
        b->setName("SceneBtn");
        b->setPosition(150.f, 150.f);
        // Only the start of a touch is counted, so one tap adds one however it ends.
        b->addTouchEventListener([this](pf::Widget*, pf::Widget::TouchEventType type) {
            if (type == pf::Widget::TouchEventType::BEGAN) ++buttonBegan;
        });
        addChild(b);
        // The scene's child list keeps the button alive after the local pointer is gone, so the
        // raw pointer lasts as long as the button stays a child.
        button = b.get();
        return true;
    }
    // Counts touches that get as far as the scene itself. Together with buttonBegan this shows
    // whether a dialog let a touch through.
    bool onTouchBegan(pf::Touch* touch, pf::Event* event) override {
        ++sceneBegan;
        return SceneBase::onTouchBegan(touch, event);
    }
    pf::Button* button = nullptr;
    int buttonBegan = 0;
    int sceneBegan = 0;
};

// Looks at direct children and compares addresses only. It never reads through `child`, so a test
// can ask about a dialog that is already gone.
bool HasChild(const pf::Node* parent, const pf::Node* child) {
    for (const auto& c : parent->getChildren()) {
        if (c.get() == child) return true;
    }
    return false;
}

// The comparison adds 1 or 0. Names need not be unique, which is how two notices on one scene are
// counted.
int CountNamed(const pf::Node* parent, const std::string& name) {
    int n = 0;
    for (const auto& c : parent->getChildren()) n += c->getName() == name;
    return n;
}

}  // namespace

// Runs the dialog framework on a real game with TinyDlg in place of two dialog kinds. SetUp writes
// the layouts, starts the game, puts TapScene on stage and installs the factories; the tests then
// open dialogs and step exact frames.
class DialogsTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run side by side out of each other's folders.
        root = fs::temp_directory_path() / ("bf_dialogs_" + std::to_string(::getpid()));
        fs::create_directories(root / "res/csb");
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before the game starts.
        std::ofstream(root / "res/csb/pause.csb") << kDialogLayout;
        std::ofstream(root / "res/csb/tiny.csb") << kDialogLayout;
        test::DriverOptions options;
        // Lets the game find the two layouts under this folder; it has to be set before the driver
        // is built from the options.
        options.extraAssetRoots.push_back(root.string());
        driver = std::make_unique<test::Driver>(options);
        ASSERT_TRUE(driver->started());
        auto s = TapScene::create();
        scene = s.get();
        SwitchScene(s);
        driver->step(1);
        ASSERT_EQ(driver->scene(), scene);

        // UI_PAUSE gets its layout from the manager; UI_SET loads its own.
        UIManager::GetInstance()->SetFactory(UI_PAUSE, [] { return TinyDlg::create(); });
        // This factory loads its layout itself, so the tests cover both ways a dialog can get its
        // content.
        UIManager::GetInstance()->SetFactory(UI_SET, [] {
            auto d = TinyDlg::create();
            d->AddCsb("res/csb/tiny.csb");
            return d;
        });
        // Sounds from starting up are dropped, so timesPlayed counts from the start of the test.
        driver->clearAudioLog();
    }
    // The factories are global to the manager and would otherwise reach the next test. The folder
    // goes last, after the game that uses it as an asset root.
    void TearDown() override {
        UIManager::GetInstance()->SetFactory(UI_PAUSE, nullptr);
        UIManager::GetInstance()->SetFactory(UI_SET, nullptr);
        UIManager::GetInstance()->ResetUI();
        driver.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // The static cast relies on both factories making a TinyDlg; a null from the manager stays
    // null. The codes are not cleared here, so they add up over several openings.
    TinyDlg* Show(eUIType type, bool animate) {
        return static_cast<TinyDlg*>(UIManager::GetInstance()->ShowUI(
            scene, type, animate, [this](int code) { codes.push_back(code); }));
    }
    void Frames(int n) { driver->step(n, kFrame); }
    // Where a widget of the dialog's layout is on the screen now.
    pf::Vec2 Centre(const PopDlgBase* dlg, const std::string& path) const {
        const pf::Node* node = dlg->GetContentRoot()->getChildByPath(path);
        EXPECT_NE(node, nullptr) << path;
        // A missing path fails the check above, but this function returns a value and so cannot
        // use ASSERT. It goes on with a point off the screen, where a tap hits nothing.
        return node ? driver->centreOf(node) : pf::Vec2(-1.f, -1.f);
    }
    // Takes two frames, 1/32 of a second, which tests with exact timing have to count. The id
    // tells fingers apart; 0 is the first one.
    void Tap(pf::Vec2 at, int id = 0) {
        driver->touchDown(at, id);
        driver->step(1, kFrame);
        driver->touchUp(at, id);
        driver->step(1, kFrame);
    }

    fs::path root;
    std::unique_ptr<test::Driver> driver;
    TapScene* scene = nullptr;
    std::vector<int> codes;
};

// Follows the entrance frame by frame: the content starts at a scale of 0.2 and fully transparent,
// swells to 1.04, dips to 0.96 and settles at 1. A frame is 1/64 s, so each check sits on the
// first frame past a key moment.
TEST_F(DialogsTest, OpensOverTheSceneWithThePopTiming) {
    TinyDlg* dlg = Show(UI_PAUSE, true);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->getParent(), scene);
    EXPECT_EQ(dlg->getLocalZOrder(), UIManager::kBaseZOrder);
    EXPECT_EQ(dlg->getContentSize(), g_szScreen);
    EXPECT_EQ(dlg->getPosition(), pf::Vec2(0.f, 0.f));
    EXPECT_EQ(dlg->languageCalls, 1) << "the texts are set when the dialog goes on stage";
    ASSERT_NE(dlg->GetDimLayer(), nullptr);
    // The shade is the first child and the content has z-order 1, so the shade is drawn beneath
    // the content.
    EXPECT_EQ(dlg->getChildren().front().get(), dlg->GetDimLayer());
    EXPECT_EQ(dlg->GetDimLayer()->getOpacity(), 200);
    EXPECT_EQ(dlg->GetDimLayer()->getContentSize(), g_szScreen);

    pf::Node* content = dlg->GetContentRoot();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->getLocalZOrder(), 1);
    EXPECT_EQ(content->getPosition(), pf::Vec2(g_szScreen.width / 2, g_szScreen.height / 2));
    EXPECT_FLOAT_EQ(content->getScale(), 0.2f);
    EXPECT_EQ(content->getOpacity(), 0);
    EXPECT_TRUE(dlg->IsBusy());

    Frames(5);  // 0.078 s: still fading in
    EXPECT_LT(content->getOpacity(), 255);
    Frames(1);  // 0.094 s: the 0.09 s fade is over
    EXPECT_EQ(content->getOpacity(), 255);
    Frames(4);  // 0.156 s: just past the 1.04 peak
    // The frame falls slightly after the peak, when the scale is already on its way down, hence
    // the tolerance.
    EXPECT_NEAR(content->getScale(), 1.04f, 0.002f);
    Frames(10);  // 0.3125 s: just past the 0.96 dip
    EXPECT_NEAR(content->getScale(), 0.96f, 0.002f);
    Frames(10);  // 0.469 s: the last step has 0.001 s to go
    EXPECT_TRUE(dlg->IsBusy());
    Frames(1);  // 0.484 s
    // Busy ends with the last step of the scale, not with the fade, which was over long before.
    EXPECT_FALSE(dlg->IsBusy());
    EXPECT_FLOAT_EQ(content->getScale(), 1.f);
    EXPECT_TRUE(UIManager::GetInstance()->GetUI(UI_PAUSE));
    EXPECT_EQ(UIManager::GetInstance()->GetUINode(UI_PAUSE), dlg);
}

TEST_F(DialogsTest, WithoutAnimationTheContentShowsAsLoaded) {
    TinyDlg* dlg = Show(UI_SET, false);
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(dlg->IsBusy());
    EXPECT_FLOAT_EQ(dlg->GetContentRoot()->getScale(), 1.f);
    EXPECT_EQ(dlg->GetContentRoot()->getOpacity(), 255);
    EXPECT_EQ(dlg->GetContentRoot()->getPosition(), pf::Vec2(g_szScreen.width / 2, g_szScreen.height / 2));
    // The panel sits where the layout puts it on the screen.
    EXPECT_NEAR(Centre(dlg, "Panel").x, 360.f, 0.01f);
    // The panel starts at (110, 440) and measures 500 by 400, so its centre is (110 + 250, 440 +
    // 200) = (360, 640), the middle of the 720 by 1280 layout.
    EXPECT_NEAR(Centre(dlg, "Panel").y, 640.f, 0.01f);
}

// The same spot is tapped without a dialog, under one, with a second finger and after closing, so
// a change in the counters can only come from the dialog.
TEST_F(DialogsTest, TheShadeSwallowsTheFirstFingerOnly) {
    const pf::Vec2 at = driver->centreOf(scene->button);
    Tap(at);
    ASSERT_EQ(scene->buttonBegan, 1) << "the scene's button works without a dialog";
    // Kept as a baseline, because only the change while the dialog is open matters.
    const int sceneTouches = scene->sceneBegan;

    ASSERT_NE(Show(UI_SET, false), nullptr);
    Tap(at);
    EXPECT_EQ(scene->buttonBegan, 1);
    EXPECT_EQ(scene->sceneBegan, sceneTouches);
    // Also away from every widget, on the bare shade.
    Tap(pf::Vec2(650.f, 1200.f));
    EXPECT_EQ(scene->sceneBegan, sceneTouches);

    // A second finger is not claimed by the dialog and reaches what lies beneath.
    Tap(at, 1);
    // The same spot as before, now with finger 1: the count goes from 1 to 2 although the dialog
    // is still open.
    EXPECT_EQ(scene->buttonBegan, 2);

    UIManager::GetInstance()->HideUI(UI_SET, false);
    Tap(at);
    EXPECT_EQ(scene->buttonBegan, 3);
}

TEST_F(DialogsTest, AButtonReportsItsCodeOnceAndMayCloseTheDialog) {
    TinyDlg* dlg = Show(UI_PAUSE, false);
    ASSERT_NE(dlg, nullptr);
    // A weak pointer tells when the dialog is destroyed without keeping it alive.
    std::weak_ptr<pf::Node> alive = dlg->getSharedPtr();
    // Taken now, because the dialog no longer exists when the last tap goes to the same place.
    const pf::Vec2 home = Centre(dlg, "Panel/BtnHome");
    // The opener closes the dialog from inside its callback, as the scenes do.
    int calls = 0;
    // Calling ShowDlg on the open dialog replaces the callback that Show gave it. The new one
    // hides the dialog while its own button is still reporting, so the framework must survive
    // losing the dialog in the middle of that call.
    dlg->ShowDlg(false, [&](int code) {
        ++calls;
        codes.push_back(code);
        UIManager::GetInstance()->HideUI(UI_PAUSE, false);
    });

    driver->touchDown(home);
    driver->step(1, kFrame);
    EXPECT_TRUE(codes.empty()) << "a button acts only when the touch ends";
    driver->touchUp(home);
    driver->step(1, kFrame);
    EXPECT_EQ(codes, std::vector<int>{5});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(driver->timesPlayed("audio/Btn.mp3"), 1);
    EXPECT_TRUE(alive.expired()) << "the non-animated hide ends the dialog";
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_PAUSE));

    Tap(home);
    // Nothing is left at that place to take the tap, so the count stays at 1.
    EXPECT_EQ(calls, 1);
}

TEST_F(DialogsTest, ATouchThatLeavesTheButtonReportsNothing) {
    TinyDlg* dlg = Show(UI_PAUSE, false);
    ASSERT_NE(dlg, nullptr);
    const pf::Vec2 at = Centre(dlg, "Panel/BtnContinue");
    driver->touchDown(at);
    driver->step(1, kFrame);
    // The finger moves 300 units up, off the button, before it lifts.
    driver->touchMove(pf::Vec2(at.x, at.y + 300.f));
    driver->touchUp(pf::Vec2(at.x, at.y + 300.f));
    driver->step(1, kFrame);
    EXPECT_TRUE(codes.empty());
    // The click handler did not run at all, which is more than a code being held back.
    EXPECT_EQ(dlg->clicks, 0);
}

TEST_F(DialogsTest, APressDuringTheEntranceReportsNothingButSounds) {
    TinyDlg* dlg = Show(UI_PAUSE, true);
    ASSERT_NE(dlg, nullptr);
    Frames(12);  // 0.19 s into the 0.47 s entrance
    // The content is scaled about the centre, so ask where the button is now.
    Tap(Centre(dlg, "Panel/BtnContinue"));
    // The press went through the button and made its sound, but BtnClickCB passes no code on while
    // the dialog is busy.
    EXPECT_EQ(dlg->clicks, 1);
    EXPECT_EQ(driver->timesPlayed("audio/Btn.mp3"), 1);
    EXPECT_TRUE(codes.empty());

    // With the 12 frames before and the 2 of the tap this makes 44 frames, 0.69 s, well past the
    // entrance. The same button now reports its code.
    Frames(30);
    Tap(Centre(dlg, "Panel/BtnContinue"));
    EXPECT_EQ(codes, std::vector<int>{3});
}

// Covers the states in order: a hide asked for too early is ignored, a later one starts the exit,
// and the dialog is destroyed at its end. The registry entry goes before the dialog does.
TEST_F(DialogsTest, AnAnimatedHideWaitsForTheEntranceThenShrinksAway) {
    TinyDlg* dlg = Show(UI_PAUSE, true);
    ASSERT_NE(dlg, nullptr);
    std::weak_ptr<pf::Node> alive = dlg->getSharedPtr();
    UIManager* ui = UIManager::GetInstance();

    Frames(10);
    ui->HideUI(UI_PAUSE, true);
    EXPECT_TRUE(ui->GetUI(UI_PAUSE)) << "a dialog still popping in stays open and registered";
    EXPECT_TRUE(HasChild(scene, dlg));
    // A dialog in the middle of its entrance refuses to be shown again as well.
    EXPECT_FALSE(dlg->ShowDlg(false, [](int) {}));

    // Together with the 10 frames above this is 31 frames or 0.484 s, past the 0.47 s entrance.
    Frames(21);  // the entrance is over
    ASSERT_FALSE(dlg->IsBusy());
    ui->HideUI(dlg, true);
    EXPECT_FALSE(ui->GetUI(UI_PAUSE)) << "the entry goes as soon as the exit starts";
    EXPECT_EQ(ui->GetUINode(UI_PAUSE), nullptr);
    EXPECT_TRUE(dlg->IsBusy());
    // Even an instant hide is turned down once the exit is running.
    EXPECT_FALSE(dlg->HideDlg(false)) << "the exit runs to its end";

    pf::Node* content = dlg->GetContentRoot();
    Frames(5);  // 0.078 s: half faded
    // The fade takes 0.15 s, so after 0.078 s the opacity is 255 * (1 - 0.078 / 0.15), about 122.
    EXPECT_NEAR(content->getOpacity(), 122, 3);
    Frames(5);  // 0.156 s: just past the 1.05 swell, faded out
    EXPECT_NEAR(content->getScale(), 1.05f, 0.002f);
    EXPECT_EQ(content->getOpacity(), 0);
    Frames(9);  // 0.297 s: still shrinking
    EXPECT_FALSE(alive.expired());
    EXPECT_TRUE(HasChild(scene, dlg));
    EXPECT_LT(content->getScale(), 0.25f);
    Frames(1);  // 0.3125 s
    // The exit ends between frame 19 and frame 20, and the dialog is destroyed with it.
    EXPECT_TRUE(alive.expired());

    // A new dialog of the kind may open while the old one is still shrinking.
    TinyDlg* second = Show(UI_PAUSE, true);
    ASSERT_NE(second, nullptr);
    Frames(31);
    ui->HideUI(UI_PAUSE, true);
    // Half way through the exit the old dialog is still a child of the scene, yet its entry is
    // gone, so the next Show succeeds.
    Frames(10);
    EXPECT_NE(Show(UI_PAUSE, false), nullptr);
}

TEST_F(DialogsTest, AnInstantHideRemovesTheDialogEvenDuringAButtonEntrance) {
    TinyDlg* dlg = Show(UI_SET, false);
    ASSERT_NE(dlg, nullptr);
    std::weak_ptr<pf::Node> alive = dlg->getSharedPtr();
    std::vector<pf::Node*> buttons{dlg->GetContentRoot()->getChildByPath("Panel/BtnContinue")};
    dlg->BtnAnimation(buttons);
    // At 0.156 s the button's own entrance, which starts after 0.1 s, is under way. It must not
    // hold up an instant hide.
    Frames(10);
    UIManager::GetInstance()->HideUI(dlg, false);
    EXPECT_TRUE(alive.expired());
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_SET));
    // 60 frames are 0.94 s, longer than the button's entrance would have needed, so an action left
    // behind would have run on a dead node by now.
    Frames(60);  // the button's actions went with it
}

TEST_F(DialogsTest, OneDialogPerKind) {
    TinyDlg* dlg = Show(UI_PAUSE, false);
    ASSERT_NE(dlg, nullptr);
    const size_t children = scene->getChildrenCount();
    int others = 0;
    // A second request for an open kind gives null, adds no node and drops its callback.
    EXPECT_EQ(UIManager::GetInstance()->ShowUI(scene, UI_PAUSE, false, [&](int) { ++others; }), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), children);
    Tap(Centre(dlg, "Panel/BtnContinue"));
    EXPECT_EQ(codes, std::vector<int>{3}) << "the open dialog keeps its own callback";
    EXPECT_EQ(others, 0);

    // Another kind opens beside it.
    EXPECT_NE(Show(UI_SET, false), nullptr);
    // The registry keeps one entry per kind, so opening UI_SET leaves the entry of UI_PAUSE as it
    // was.
    EXPECT_EQ(UIManager::GetInstance()->GetUINode(UI_PAUSE), dlg);
}

TEST_F(DialogsTest, KindsWithoutADialogClassShowNothing) {
    const size_t children = scene->getChildrenCount();
    // Without a parent to put it on, no dialog is shown even though UI_PAUSE has a factory here.
    EXPECT_EQ(UIManager::GetInstance()->ShowUI(nullptr, UI_PAUSE, false, nullptr), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), children);
    // Hiding what is not open does nothing.
    UIManager::GetInstance()->HideUI(UI_PAUSE, true);
    // The scene is no registered dialog, so passing it must not take it off the stage.
    UIManager::GetInstance()->HideUI(scene, false);
    EXPECT_TRUE(HasChild(driver->scene(), scene->button));
}

TEST_F(DialogsTest, AMissingLayoutGivesAnEmptyDialog) {
    // Replaces the factory from SetUp for this test only; TearDown clears it.
    UIManager::GetInstance()->SetFactory(UI_SET, [] {
        auto d = TinyDlg::create();
        EXPECT_FALSE(d->AddCsb("res/csb/no_such_dialog.csb"));
        return d;
    });
    TinyDlg* dlg = Show(UI_SET, true);
    ASSERT_NE(dlg, nullptr);
    // The content root exists even when nothing was loaded. The entrance and exit need it as the
    // node they animate.
    EXPECT_EQ(dlg->GetContentRoot()->getChildrenCount(), 0u);
    Frames(31);
    UIManager::GetInstance()->HideUI(UI_SET, true);
    // The exit takes a little under 20 frames, so the dialog is gone here and only its address is
    // compared.
    Frames(20);
    EXPECT_FALSE(HasChild(scene, dlg));
}

// ResetUI empties the registry and leaves the nodes alone. Afterwards the manager does not know
// the first dialog, so it will not hide it, and the kind is free to open again beside it.
TEST_F(DialogsTest, ResetForgetsTheDialogsOfThePreviousScene) {
    UIManager* ui = UIManager::GetInstance();
    TinyDlg* first = Show(UI_PAUSE, false);
    ASSERT_NE(first, nullptr);
    ui->ResetUI();
    EXPECT_FALSE(ui->GetUI(UI_PAUSE));
    EXPECT_TRUE(HasChild(scene, first)) << "ResetUI touches no dialog";
    ui->HideUI(first, false);
    EXPECT_TRUE(HasChild(scene, first)) << "an unknown dialog is not hidden";
    TinyDlg* second = Show(UI_PAUSE, false);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);

    // A new scene starts with an empty registry.
    auto next = TapScene::create();
    SwitchScene(next);
    // The switch takes effect with the next frame, so the step must come before the driver is
    // asked for its scene.
    driver->step(1);
    ASSERT_EQ(driver->scene(), next.get());
    EXPECT_FALSE(ui->GetUI(UI_PAUSE));
}

TEST_F(DialogsTest, ADialogThatDiedWithItsParentIsForgotten) {
    // The dialog hangs under this node rather than the scene, so it can be destroyed behind the
    // manager's back.
    auto holder = pf::Node::create();
    scene->addChild(holder);
    TinyDlg* dlg =
        static_cast<TinyDlg*>(UIManager::GetInstance()->ShowUI(holder.get(), UI_PAUSE, false, nullptr));
    ASSERT_NE(dlg, nullptr);
    holder->removeFromParent();
    // Drops the last reference, which destroys the dialog while the manager still has an entry for
    // it.
    holder.reset();
    // Its old address must never be used again.
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_PAUSE));
    // Hiding the kind must cope with the stale entry, and the next Show proves that the entry does
    // not block a new dialog.
    UIManager::GetInstance()->HideUI(UI_PAUSE, true);
    EXPECT_NE(Show(UI_PAUSE, false), nullptr);
}

TEST_F(DialogsTest, ButtonsPopInOneAfterAnother) {
    TinyDlg* dlg = Show(UI_SET, false);
    ASSERT_NE(dlg, nullptr);
    std::vector<pf::Node*> none;
    // An empty list is accepted and does nothing.
    dlg->BtnAnimation(none);

    // The third node is a Text: the entrance takes any node, not only buttons.
    pf::Node* panel = dlg->GetContentRoot()->getChildByName("Panel");
    std::vector<pf::Node*> buttons{panel->getChildByName("BtnContinue"), panel->getChildByName("BtnHome"),
                                   panel->getChildByName("Title")};
    dlg->BtnAnimation(buttons);
    // The nodes are shrunk to nothing by the call itself, so none flashes at full size while it
    // waits for its turn.
    for (pf::Node* b : buttons) EXPECT_FLOAT_EQ(b->getScale(), 0.f);

    // Each starts 0.1 s, 0.4 s and 0.7 s after the call and lasts 0.6 s.
    struct Moment {
        float at;
        bool started[3];
        bool done[3];
    };
    // The moments lie on whole frames around each limit. 0.09375 s is frame 6 and 0.125 s is frame
    // 8, on either side of the first start at 0.1 s. At 0.71875 s, frame 46, the first button has
    // ended and the third has begun, both at 0.7 s.
    const Moment moments[] = {
        {0.09375f, {false, false, false}, {false, false, false}},
        {0.125f, {true, false, false}, {false, false, false}},
        {0.390625f, {true, false, false}, {false, false, false}},
        {0.421875f, {true, true, false}, {false, false, false}},
        {0.71875f, {true, true, true}, {true, false, false}},
        {1.015625f, {true, true, true}, {true, true, false}},
        {1.3125f, {true, true, true}, {true, true, true}},
    };
    float now = 0.f;
    for (const Moment& m : moments) {
        // Steps only the difference from the moment before; adding 0.5 rounds to the nearest
        // frame. From 0.09375 to 0.125 this gives 2 frames.
        Frames(static_cast<int>((m.at - now) / kFrame + 0.5f));
        now = m.at;
        for (int i = 0; i < 3; ++i) {
            const float sx = buttons[i]->getScaleX(), sy = buttons[i]->getScaleY();
            EXPECT_EQ(sx > 0.f, m.started[i]) << "button " << i << " at " << m.at;
            if (m.done[i]) {
                EXPECT_FLOAT_EQ(sx, 1.f) << "button " << i << " at " << m.at;
                EXPECT_FLOAT_EQ(sy, 1.f) << "button " << i << " at " << m.at;
            } else if (m.started[i]) {
                // Both scales are checked together, since one axis alone may pass through 1 on the
                // way.
                EXPECT_FALSE(sx == 1.f && sy == 1.f) << "button " << i << " at " << m.at;
            }
        }
    }
}

TEST_F(DialogsTest, TheNoVideoNoticeRisesAndFades) {
    const pf::Vec2 centre(g_szScreen.width / 2, g_szScreen.height / 2);
    const size_t children = scene->getChildrenCount();
    UIManager::GetInstance()->ShowNoVideo(scene);
    ASSERT_EQ(scene->getChildrenCount(), children + 1);
    // The notice has just been added, so it is the last child. The raw pointer may be used only
    // until it fades out; after that only the weak one is asked.
    pf::Node* panel = scene->getChildren().back().get();
    std::weak_ptr<pf::Node> alive = panel->getSharedPtr();
    EXPECT_EQ(panel->getName(), "bg");
    EXPECT_EQ(panel->getPosition(), centre);
    EXPECT_FLOAT_EQ(panel->getGlobalZOrder(), 10.f);
    auto* text = dynamic_cast<pf::Text*>(panel->getChildByName("Text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), LanguageManager::GetStringByKey("no_video"));
    EXPECT_FALSE(text->getString().empty());
    EXPECT_FLOAT_EQ(text->getGlobalZOrder(), 10.f);
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_PAUSE));

    // The notice blocks no touch.
    Tap(driver->centreOf(scene->button));
    EXPECT_EQ(scene->buttonBegan, 1);

    // The tap above already took 2 frames, so 62 more reach exactly one second. Up to there the
    // notice stands still and fully opaque.
    Frames(64 - 2);  // 1.0 s with the tap
    EXPECT_EQ(panel->getPosition(), centre);
    EXPECT_EQ(panel->getOpacity(), 255);
    Frames(16);  // 1.25 s: half way up and half faded
    // The rise is 300 units in the half second from 1.0 to 1.5 s, so 150 are done at its middle.
    EXPECT_NEAR(panel->getPositionY(), centre.y + 150.f, 0.5f);
    EXPECT_NEAR(panel->getOpacity(), 128, 2);
    Frames(15);  // 1.484 s
    EXPECT_FALSE(alive.expired());
    Frames(1);  // 1.5 s
    EXPECT_TRUE(alive.expired());
}

// Each notice keeps its own time. The second appears 13 frames after the first and also goes 13
// frames after it.
TEST_F(DialogsTest, TwoNoticesLeaveIndependently) {
    const size_t children = scene->getChildrenCount();
    UIManager::GetInstance()->ShowNoVideo(scene);
    Frames(13);  // 0.2 s
    UIManager::GetInstance()->ShowNoVideo(scene);
    EXPECT_EQ(CountNamed(scene, "bg"), 2);
    // Brings the first notice to frame 96, 1.5 s, while the second is only at frame 83.
    Frames(96 - 13);  // the first one is gone at 1.5 s
    EXPECT_EQ(CountNamed(scene, "bg"), 1);
    Frames(13);
    EXPECT_EQ(CountNamed(scene, "bg"), 0);
    EXPECT_EQ(scene->getChildrenCount(), children);
    // A null scene must be taken without a crash; there is nothing else to check.
    UIManager::GetInstance()->ShowNoVideo(nullptr);
}
