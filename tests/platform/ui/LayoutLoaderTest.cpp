// Layout files: every node type, lookup by path, laying out again for another
// screen, and files that are missing, broken or of the wrong shape.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/render/LayerColor.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ProgressTimer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteFrameCache.h"
#include "platform/ui/BitmapText.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

namespace {

namespace fs = std::filesystem;
using pf::LayoutLoader;
using pf::Node;
using pf::Size;
using pf::Vec2;

// Gives each test a new directory as an asset root: write() puts a file there and the loader finds
// it by a path such as res/csb/game.csb. FileUtils, the director and the frame cache are shared
// singletons, which is why SetUp puts in place what the tests need from them.
class LayoutFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() writes the directory's name over the X's, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/bf_layout_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        fs::create_directories(root_ / "res/csb");
        pf::FileUtils& files = pf::FileUtils::getInstance();
        files.reset();
        files.addAssetRoot(root_.string());
        files.addAssetRoot(BF_FONT_ROOT);  // fonts
        pf::Director::getInstance().setDesignResolutionSize(720.f, 1280.f, pf::ResolutionPolicy::FIXED_WIDTH);
        pf::Director::getInstance().setFrameSize(Size(720.f, 1280.f));
        // Two frames, as an atlas would give them.
        const uint8_t px[4 * 8 * 4] = {};
        // 8 x 4 pixels of four bytes each make the 128 bytes of px. The button frame takes the
        // whole sheet and the icon frame its left 4 x 4; the loading test expects BtnPause, which
        // gives no size, to be 8 x 4.
        auto tex = pf::Texture::createFromRGBA(8, 4, px, "layout_test_sheet");
        pf::SpriteFrameCache::getInstance().addSpriteFrame(
            pf::SpriteFrame::create(tex, pf::Rect(0.f, 0.f, 8.f, 4.f)), "LayoutTestBtn.png");
        pf::SpriteFrameCache::getInstance().addSpriteFrame(
            pf::SpriteFrame::create(tex, pf::Rect(0.f, 0.f, 4.f, 4.f)), "LayoutTestIcon.png");
    }
    void TearDown() override {
        pf::FileUtils::getInstance().reset();
        // With an error code, remove_all() reports a failure there instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // Binary mode keeps line ends and NUL bytes as given. The temporary stream is closed at the
    // end of the statement, so the file is complete before a test loads it; an existing file is
    // replaced.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(root_ / name, std::ios::binary) << text;
    }

    fs::path root_;
};

// Serves two purposes: the loading test reads its values back, and truncatedLayout() cuts it in
// half. BtnPause has no size and Level has one, because the test checks both an image's size and a
// fixed box.
const char* kGameLikeLayout = R"({
  "type": "Layout", "name": "root", "size": [720, 1280],
  "children": [
    { "type": "Layout", "name": "Top", "size": [720, 120], "anchor": [0, 1], "position": [0, 1280],
      "margin": { "top": 0 }, "percentSize": [1, null], "backgroundColor": [20, 30, 40, 128],
      "children": [
        { "type": "Button", "name": "BtnPause", "normal": "LayoutTestBtn.png", "position": [60, 60],
          "tag": 7, "text": "II", "fontSize": 20 },
        { "type": "Node", "name": "Progress", "position": [200, 40], "size": [300, 20],
          "children": [
            { "type": "LoadingBar", "name": "LoadingBar", "image": "LayoutTestBtn.png", "percent": 35,
              "size": [300, 20], "anchor": [0, 0], "direction": "right" },
            { "type": "Sprite", "name": "1", "image": "LayoutTestIcon.png",
              "children": [ { "type": "Sprite", "name": "Active", "image": "LayoutTestIcon.png", "visible": false } ] }
          ] },
        { "type": "Text", "name": "Level", "text": "Level 1", "fontSize": 30, "size": [200, 40],
          "hAlign": "left", "textColor": "#ffcc00", "percentPosition": [0.5, 0.5] },
        { "type": "BitmapText", "name": "Gold", "text": "1250", "fontSize": 24, "position": [650, 60] }
      ] },
    { "type": "ImageView", "name": "Icon", "image": "LayoutTestIcon.png", "size": [40, 40],
      "opacity": 128, "color": [255, 0, 0], "zOrder": 3, "rotation": 90, "scale": [2, 0.5] },
    { "type": "ScrollView", "name": "sv", "size": [600, 800], "position": [60, 200], "innerSize": [600, 2000],
      "bounce": false,
      "children": [ { "type": "Button", "name": "btn_level", "normal": "LayoutTestBtn.png", "swallow": false,
                      "position": [100, 1900] } ] },
    { "type": "LayerColor", "name": "Dim", "color": [0, 0, 0, 130], "size": [720, 1280], "zOrder": -1 },
    { "type": "ProgressTimer", "name": "Timer", "image": "LayoutTestIcon.png", "percent": 60, "reverse": true },
    { "type": "ParticleSystem", "name": "Fire", "file": "plist/none.plist" }
  ]
})";

TEST_F(LayoutFiles, LoadsEveryNodeTypeFindableByPath) {
    write("res/csb/game.csb", kGameLikeLayout);
    auto root = LayoutLoader::load("res/csb/game.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getContentSize(), Size(720.f, 1280.f));

    // Names are joined by slashes from the root's children down. The casts in this test check the
    // type the loader built, since a wrong one gives null.
    auto* pause = dynamic_cast<pf::Button*>(root->getChildByPath("Top/BtnPause"));
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->getTag(), 7);
    EXPECT_EQ(pause->getContentSize(), Size(8.f, 4.f)) << "a button takes its image's size";
    EXPECT_EQ(pause->getTitleText(), "II");
    EXPECT_TRUE(pause->isTouchEnabled());
    EXPECT_EQ(pause->getAnchorPoint(), Vec2(0.5f, 0.5f));

    auto* bar = dynamic_cast<pf::LoadingBar*>(root->getChildByPath("Top/Progress/LoadingBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 35.f);
    EXPECT_EQ(bar->getDirection(), pf::LoadingBar::Direction::RIGHT);
    EXPECT_EQ(bar->getContentSize(), Size(300.f, 20.f));

    Node* active = root->getChildByPath("Top/Progress/1/Active");
    ASSERT_NE(dynamic_cast<pf::Sprite*>(active), nullptr);
    EXPECT_FALSE(active->isVisible());

    auto* level = dynamic_cast<pf::Text*>(root->getChildByPath("Top/Level"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getString(), "Level 1");
    EXPECT_FLOAT_EQ(level->getFontSize(), 30.f);
    EXPECT_EQ(level->getContentSize(), Size(200.f, 40.f)) << "a text with a size is a fixed box";
    EXPECT_EQ(level->getTextHorizontalAlignment(), pf::TextHAlignment::LEFT);
    // Two hex digits per channel: ff is 255, cc is 204, 00 is 0. The six digits leave alpha out,
    // and it becomes 255.
    EXPECT_EQ(level->getTextColor(), pf::Color4B(255, 204, 0, 255));
    EXPECT_EQ(level->getPosition(), Vec2(360.f, 60.f)) << "percent position of the 720 x 120 bar";

    auto* gold = dynamic_cast<pf::BitmapText*>(root->getChildByPath("Top/Gold"));
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->getString(), "1250");

    auto* icon = dynamic_cast<pf::ImageView*>(root->getChildByName("Icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getContentSize(), Size(40.f, 40.f));
    EXPECT_EQ(icon->getOpacity(), 128);
    EXPECT_EQ(icon->getColor(), pf::Color3B(255, 0, 0));
    EXPECT_EQ(icon->getLocalZOrder(), 3);
    EXPECT_FLOAT_EQ(icon->getRotation(), 90.f);
    EXPECT_FLOAT_EQ(icon->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(icon->getScaleY(), 0.5f);

    auto* sv = dynamic_cast<pf::ScrollView*>(root->getChildByName("sv"));
    ASSERT_NE(sv, nullptr);
    EXPECT_EQ(sv->getInnerContainerSize(), Size(600.f, 2000.f));
    EXPECT_FLOAT_EQ(sv->getScrolledPercentVertical(), 0.f) << "a loaded list shows its top";
    EXPECT_FALSE(sv->isBounceEnabled());
    // The path runs from sv straight to the button although the real parent is the inner
    // container, so code that looks up by path need not know of the container.
    auto* levelBtn = dynamic_cast<pf::Button*>(root->getChildByPath("sv/btn_level"));
    ASSERT_NE(levelBtn, nullptr);
    EXPECT_EQ(levelBtn->getParent(), sv->getInnerContainer());
    EXPECT_FALSE(levelBtn->isSwallowTouches());

    auto* dim = dynamic_cast<pf::LayerColor*>(root->getChildByName("Dim"));
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getOpacity(), 130);
    EXPECT_EQ(dim->getLocalZOrder(), -1);

    auto* timer = dynamic_cast<pf::ProgressTimer*>(root->getChildByName("Timer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 60.f);
    EXPECT_TRUE(timer->isReverseDirection());

    // A particle file that cannot be read leaves a placeholder under the same name.
    EXPECT_NE(root->getChildByName("Fire"), nullptr);

    // The recursive search finds a name at any depth.
    EXPECT_EQ(root->findDescendant("Active"), active);
    EXPECT_EQ(root->getChildByPath("Top/NoSuchButton"), nullptr);
}

// One screen size with the places expected on it, worked out from the rules in the layout of the
// test below. For Close on 720 x 1280, x is 720 - 20 - 30 = 670 and y is 1280 - 30 - 30 = 1220,
// where the last 30 is half its size.
struct RelayoutCase {
    Size screen;
    Vec2 topPos;     // "Top": anchor (0, 1), margin top 0
    float topWidth;  // "Top": percent width 1
    Vec2 closePos;   // "Close": margin right 20 and top 30, anchor (0.5, 0.5), 60 x 60
    Vec2 centrePos;  // "Centre": percent position (0.5, 0.5)
    float stretchW;  // "Bar": margin left 10 and right 30 stretch its width
    Vec2 bottomPos;  // "Bottom": margin bottom 0, anchor (0.5, 0), scaled 2
};

// GoogleTest finds this by argument-dependent lookup and prints the screen size; without it a
// failure would show the struct's raw bytes.
void PrintTo(const RelayoutCase& c, std::ostream* os) {
    *os << c.screen.width << " x " << c.screen.height;
}

class Relayout : public LayoutFiles, public ::testing::WithParamInterface<RelayoutCase> {};

TEST_P(Relayout, PercentAndMarginsFollowTheNewSize) {
    const RelayoutCase& c = GetParam();
    write("res/csb/screen.csb", R"({
      "type": "Layout", "size": [720, 1280],
      "children": [
        { "type": "Layout", "name": "Top", "size": [720, 100], "anchor": [0, 1],
          "margin": { "top": 0 }, "percentSize": [1, null],
          "children": [ { "type": "Node", "name": "Mid", "percentPosition": [0.5, 0.5] } ] },
        { "type": "Node", "name": "Close", "size": [60, 60], "anchor": [0.5, 0.5],
          "margin": { "right": 20, "top": 30 } },
        { "type": "Node", "name": "Centre", "percentPosition": [0.5, 0.5] },
        { "type": "Node", "name": "Bar", "size": [100, 10], "position": [0, 500],
          "margin": { "left": 10, "right": 30 } },
        { "type": "Node", "name": "Bottom", "size": [50, 20], "anchor": [0.5, 0], "scale": 2,
          "position": [360, 999], "margin": { "bottom": 0 } }
      ]
    })");
    auto root = LayoutLoader::load("res/csb/screen.csb");
    // Works on the tree already built, without the file's text being passed again, so the rules
    // must outlast the load. Values without a rule keep what the file gave them.
    LayoutLoader::relayout(*root, c.screen);

    EXPECT_EQ(root->getContentSize(), c.screen);
    Node* top = root->getChildByName("Top");
    EXPECT_EQ(top->getPosition(), c.topPos);
    EXPECT_FLOAT_EQ(top->getContentSize().width, c.topWidth);
    EXPECT_FLOAT_EQ(top->getContentSize().height, 100.f) << "the height had no rule";
    // Top has to be resized before Mid is placed: on the 960 wide screen Mid belongs at x 480, and
    // with the old width it would land at 360.
    EXPECT_EQ(root->getChildByPath("Top/Mid")->getPosition(), Vec2(c.topWidth * 0.5f, 50.f))
        << "children follow their resized parent";
    EXPECT_EQ(root->getChildByName("Close")->getPosition(), c.closePos);
    EXPECT_EQ(root->getChildByName("Centre")->getPosition(), c.centrePos);
    Node* bar = root->getChildByName("Bar");
    // Two opposite margins set the width in place of the 100 in the file: 720 - 10 - 30 = 680, or
    // 920 on the wide screen.
    EXPECT_FLOAT_EQ(bar->getContentSize().width, c.stretchW);
    EXPECT_FLOAT_EQ(bar->getPositionX(), 10.f);
    EXPECT_FLOAT_EQ(bar->getPositionY(), 500.f) << "no vertical rule: y stays";
    // x has no rule and stays 360 on the wide screen too, while the margin replaces the 999 in y.
    // The anchor is on the lower edge, so the scale of 2 does not shift it.
    EXPECT_EQ(root->getChildByName("Bottom")->getPosition(), c.bottomPos);
}

// The design size itself, then 280 taller, then 240 wider. Taller moves Top and Close up by 280
// and Centre by 140; wider adds 240 to the widths of Top and Bar and to the x of Close, and 120 to
// the x of Centre.
INSTANTIATE_TEST_SUITE_P(
    Screens, Relayout,
    ::testing::Values(RelayoutCase{Size(720.f, 1280.f), Vec2(0.f, 1280.f), 720.f, Vec2(670.f, 1220.f),
                                   Vec2(360.f, 640.f), 680.f, Vec2(360.f, 0.f)},
                      RelayoutCase{Size(720.f, 1560.f), Vec2(0.f, 1560.f), 720.f, Vec2(670.f, 1500.f),
                                   Vec2(360.f, 780.f), 680.f, Vec2(360.f, 0.f)},
                      RelayoutCase{Size(960.f, 1280.f), Vec2(0.f, 1280.f), 960.f, Vec2(910.f, 1220.f),
                                   Vec2(480.f, 640.f), 920.f, Vec2(360.f, 0.f)}));

TEST_F(LayoutFiles, MissingLayoutGivesAnEmptyNodeAndOneLine) {
    testing::internal::CaptureStderr();
    auto root = LayoutLoader::load("res/csb/nope.csb");
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    EXPECT_EQ(err, "layout res/csb/nope.csb: file not found\n");
}

struct BrokenCase {
    const char* name;
    // A std::string and not a char pointer, because the garbage case contains NUL bytes, which
    // would cut a C string short.
    std::string text;
    const char* errorHas;  // part of the reported error
};
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenLayout : public LayoutFiles, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenLayout, GivesAnEmptyNodeAndNamesFileAndError) {
    const BrokenCase& c = GetParam();
    write("res/csb/bad.csb", c.text);
    testing::internal::CaptureStderr();
    auto root = LayoutLoader::load("res/csb/bad.csb");
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(root, nullptr) << c.name;
    EXPECT_EQ(root->getChildrenCount(), 0u) << c.name;
    EXPECT_EQ(err.rfind("layout res/csb/bad.csb: ", 0), 0u) << c.name << ": " << err;
    EXPECT_NE(err.find(c.errorHas), std::string::npos) << c.name << ": " << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << ": more than one line";
}

// Brackets that open and are not closed. A parser that recurses without a depth limit could run
// out of stack here; the case asks for an ordinary error instead of a crash.
std::string deepNesting() {
    std::string s(200000, '[');
    return s;
}

// Halving cuts the sample somewhere inside, so it ends before its brackets close. The case expects
// just "line " because the place of the cut moves when the sample is edited.
std::string truncatedLayout() {
    std::string s = kGameLikeLayout;
    return s.substr(0, s.size() / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Broken, BrokenLayout,
    ::testing::Values(BrokenCase{"empty", "", "empty"}, BrokenCase{"truncated", truncatedLayout(), "line "},
                      BrokenCase{"garbage bytes", std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11), "line 1"},
                      BrokenCase{"missing comma", "{\n  \"name\": \"x\"\n  \"type\": \"Node\"\n}",
                                 "line 3, column 3"},
                      BrokenCase{"top level array", "[{\"type\": \"Node\"}]", "not a JSON object"},
                      BrokenCase{"nested forever", deepNesting(), "line 1"}));

// A field of the wrong type costs that field alone: the node is still built with the default, a
// warning is added and error stays empty.
TEST_F(LayoutFiles, WrongFieldTypesKeepTheirDefaults) {
    auto report = LayoutLoader::loadFromString(R"({
      "type": "Layout", "name": 5, "position": "left", "visible": "yes", "size": [10, -4],
      "children": [
        { "type": "Button", "name": "b", "normal": 7, "tag": "seven", "scale": [1], "opacity": "half" },
        { "type": "Widget3D", "name": "odd", "children": [ { "name": "kept" } ] },
        { "type": "ImageView", "name": "img", "image": "NoSuchImage.png", "postion": [1, 2] },
        { "type": "Sprite", "name": "s", "touchEnabled": true },
        { "type": "Text", "name": "t", "text": ["a"], "hAlign": "middle", "outline": 3 },
        { "name": "dup" }, { "name": "dup" },
        "not a node",
        { "type": "ScrollView", "name": "sv", "children": {} }
      ]
    })");
    EXPECT_TRUE(report.error.empty()) << report.error;
    Node& root = *report.root;
    EXPECT_EQ(root.getName(), "");
    EXPECT_EQ(root.getPosition(), Vec2());
    EXPECT_TRUE(root.isVisible());

    auto* b = dynamic_cast<pf::Button*>(root.getChildByName("b"));
    ASSERT_NE(b, nullptr);
    // A tag that is not a number leaves the node as if it had none. In the same way a scale given
    // as a list of one number is not taken as uniform and stays 1.
    EXPECT_EQ(b->getTag(), Node::INVALID_TAG);
    EXPECT_EQ(b->getNormalFrame(), nullptr);
    EXPECT_FLOAT_EQ(b->getScaleX(), 1.f);
    EXPECT_EQ(b->getOpacity(), 255);
    ASSERT_NE(root.getChildByPath("odd/kept"), nullptr) << "an unknown type still holds its children";
    EXPECT_NE(dynamic_cast<pf::ImageView*>(root.getChildByName("img")), nullptr);
    EXPECT_EQ(dynamic_cast<pf::Text*>(root.getChildByName("t"))->getString(), "");
    EXPECT_NE(root.getChildByName("sv"), nullptr);

    // Each problem is reported with the node it was found in.
    auto reported = [&](const std::string& part) {
        for (const auto& w : report.warnings) {
            if (w.find(part) != std::string::npos) return true;
        }
        return false;
    };
    // These parts match the mistakes planted in the layout above. The root's name was not usable,
    // so its warning calls it (root), while b, odd, img and sv go by their own names.
    for (const char* part :
         {"node \"(root)\": \"name\" should be a string", "\"position\" should be [x, y]",
          "\"visible\" should be", "\"size\" should be", "node \"b\": \"normal\" should be a string",
          "\"tag\" should be", "\"scale\" should be", "\"opacity\" should be",
          "node \"odd\": unknown type \"Widget3D\"", "node \"img\": image \"NoSuchImage.png\" not found",
          "unknown field \"postion\"", "\"touchEnabled\" has no effect on a Sprite",
          "\"hAlign\" is \"middle\"", "\"outline\" should be", "two children are named \"dup\"",
          "not an object was skipped", "node \"sv\": \"children\" should be"})
        EXPECT_TRUE(reported(part)) << "no warning containing: " << part;
}

// The loader keeps what it read of a file; each load must still build a tree of
// its own, say every warning again, and follow the file and the images as they are now.
TEST_F(LayoutFiles, ALayoutLoadedAgainIsBuiltAfreshFromTheFileAsItIsNow) {
    write("res/csb/menu.csb", R"({ "type": "Layout", "name": "menu", "colour": [1, 2, 3], "children": [
        { "type": "ImageView", "name": "Icon", "image": "LateIcon.png" },
        { "type": "Text", "name": "Title", "text": "Menu", "fontSize": 30 } ] })");
    pf::LayoutReport first = LayoutLoader::loadWithReport("res/csb/menu.csb");
    ASSERT_TRUE(first.error.empty()) << first.error;
    // One for the unknown field of the root and one for the absent image, with the root's before
    // its child's.
    ASSERT_EQ(first.warnings.size(), 2u);
    EXPECT_NE(first.warnings[0].find("unknown field \"colour\""), std::string::npos) << first.warnings[0];
    EXPECT_NE(first.warnings[1].find("image \"LateIcon.png\" not found"), std::string::npos)
        << first.warnings[1];

    const Size titleSize = first.root->getChildByName("Title")->getContentSize();
    // The first tree is changed on purpose. If the second load handed out the same nodes or shared
    // their state, its title would read "Changed" at (5, 5).
    first.root->getChildByName("Title")->setPosition(Vec2(5.f, 5.f));
    dynamic_cast<pf::Text*>(first.root->getChildByName("Title"))->setString("Changed");
    pf::LayoutReport second = LayoutLoader::loadWithReport("res/csb/menu.csb");
    EXPECT_EQ(second.warnings, first.warnings);
    // first is still alive here, so its address cannot have been reused, and two pointers that
    // differ are two trees.
    ASSERT_NE(second.root, first.root);
    auto* title = dynamic_cast<pf::Text*>(second.root->getChildByName("Title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Menu");
    EXPECT_EQ(title->getPosition(), Vec2());
    EXPECT_EQ(title->getContentSize(), titleSize)
        << "a text measured again has the size it had the first time";

    // An image that arrives later is found; an edited file is read anew.
    const uint8_t px[4 * 4 * 4] = {};
    // The file stays as it is and the frame cache changes, so whatever the loader keeps must not
    // include the failed lookup of the image. The unknown field is then the one warning left.
    pf::SpriteFrameCache::getInstance().addSpriteFrame(
        pf::SpriteFrame::create(pf::Texture::createFromRGBA(4, 4, px, "late_icon"),
                                pf::Rect(0.f, 0.f, 4.f, 4.f)),
        "LateIcon.png");
    pf::LayoutReport third = LayoutLoader::loadWithReport("res/csb/menu.csb");
    ASSERT_EQ(third.warnings.size(), 1u);
    auto* icon = dynamic_cast<pf::ImageView*>(third.root->getChildByName("Icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getContentSize(), Size(4.f, 4.f));
    // Now the file changes at the same path. Old content would show as the name "menu" and a
    // warning for "colour".
    write("res/csb/menu.csb", R"({ "type": "Layout", "name": "edited" })");
    pf::LayoutReport edited = LayoutLoader::loadWithReport("res/csb/menu.csb");
    EXPECT_EQ(edited.root->getName(), "edited");
    EXPECT_TRUE(edited.warnings.empty());
    // The cache outlives the test, and the first load above needs the image to be absent, so a
    // repeated run would fail with it still there.
    pf::SpriteFrameCache::getInstance().removeSpriteFrameByName("LateIcon.png");
}

// loadWithReport() hands the error back where load() prints it, so nothing may reach stderr, and
// the root is there to use even when the file is missing.
TEST_F(LayoutFiles, ReportSaysWhyWithoutPrinting) {
    testing::internal::CaptureStderr();
    pf::LayoutReport missing = LayoutLoader::loadWithReport("res/csb/nope.csb");
    pf::LayoutReport good = LayoutLoader::loadFromString("{\"name\": \"only\"}");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(missing.error, "file not found");
    ASSERT_NE(missing.root, nullptr);
    EXPECT_TRUE(good.error.empty());
    EXPECT_TRUE(good.warnings.empty());
    EXPECT_EQ(good.root->getName(), "only");
}

}  // namespace
