// The crawler walks the game from its main screens, one test case each so
// they run in parallel. Each prints the graph it walked; with BF_FLOWS_FILE set
// (docs/flows.md) a run of the whole program writes every graph into that file:
//   BF_FLOWS_FILE=docs/flows.md build/tests/flows/test_crawler
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "game/GamePlayTest.h"
#include "scenes/HelloWorld.h"
#include "tests/flows/CrawlLevels.h"
#include "tests/flows/Crawler.h"
#include "tests/support/LevelFiles.h"
#include "ui/UIManager.h"

namespace {

using flows::OpenLevel;
using flows::SealedLevel;

using crawl::Root;

// Handed to Driver::run as seconds. The round root's title spells out the same 21 s, so the two
// must change together.
constexpr float kSkipShows = 21.f;  // seconds of flight after which the skip button shows

// UpdatePropCt is given a difference, not a total, so the wanted stock minus the present one is
// passed: with 3 in stock and n = 0 that is -3.
void SetStock(eItemType item, int n) {
    DataManager* dm = DataManager::GetInstance();
    dm->UpdatePropCt(item, n - dm->GetPropCt(item));
}

// Press and release fall on the same point, and the one frame stepped afterwards lets the game act
// on them. It is also handed to flows::LoseEveryLife as the way to launch.
void Launch(test::Driver& d) {
    d.touchDown(d.launchPoint());
    d.touchUp(d.launchPoint());
    d.step(1);
}

// Clears the level in a few frames, as a fast player would: three stars.
void ClearLevel(test::Driver& d) {
    Launch(d);
    // No frame is stepped by this loop, so play does not run on between two bricks; the three
    // frames after it give the round time to notice that it is won. On a level that opens with the
    // prop selection, the caller must have continued past that dialog first.
    for (size_t i = 0; i < d.bricks().size(); ++i) d.killBrick(i);
    d.step(3);
}

void LoseEveryLife(test::Driver& d) {
    flows::LoseEveryLife(d, Launch);
}

// Each setup is stored here and run later, once for every fresh boot, and a crawl boots many times
// to replay its taps. A setup must therefore bring the game to the same screen every time and
// capture by value, since the locals of this function are gone by then. A root's place in the list
// is also its test parameter.
std::vector<Root> Roots() {
    std::vector<Root> roots;
    test::DriverOptions video;
    video.hostVideo = true;

    Root home;
    home.name = "home";
    home.title =
        "A fresh install on its second start with main levels 1 to 16 open and a rewarded video ready, so "
        "every side offer of the home scene shows (gift, daily reward, wheel, video gold).";
    home.options = video;
    home.setup = [](test::Driver& d) {
        // The start is counted before the home scene is entered, so that the scene already finds
        // the second start when it decides on its side offers.
        DataManager::GetInstance()->UpdateStartCt();
        d.unlockAndEnterHome(16);
    };
    home.depth = 3;
    roots.push_back(home);

    Root map;
    map.name = "map";
    map.title =
        "The level map of the main levels, reached by the home scene's level button with levels 1 to 12 "
        "open.";
    map.options = video;
    map.setup = [](test::Driver& d) {
        d.unlockAndEnterHome(12);
        d.tap("BtnLevel");
        d.step(2);
    };
    // One action deep: every button of the map is pressed once, but the screens behind them are
    // not walked any further.
    map.depth = 1;
    roots.push_back(map);

    Root hard;
    hard.name = "map-hard";
    hard.title =
        "The level map of the hard levels on a fresh install, reached by the home scene's hard button.";
    hard.options = video;
    hard.setup = [](test::Driver& d) {
        // Nothing is unlocked and no level is set in the options, so the boot itself ends on the
        // home scene and its button can be tapped straight away.
        d.tap("BtnHard");
        d.step(2);
    };
    hard.depth = 1;
    roots.push_back(hard);

    Root round;
    round.name = "round";
    // The setup below captures this pointer although its body never uses it. The options keep only
    // what root() returned, so the capture is what holds the level object until the boots happen;
    // without it the object would go when this function returns. The lost root keeps its level in
    // the same way.
    auto sealed = SealedLevel();
    round.title =
        "A round in flight, 21 s after the launch, on a test level whose ball never ends the round by "
        "itself; "
        "few items are left, so the skip button shows; a rewarded video is ready; the split prop's stock is "
        "empty, so its button offers the buy dialog.";
    round.options = video;
    round.options.level = 1;
    round.options.extraAssetRoots.push_back(sealed->root());
    round.setup = [sealed](test::Driver& d) {
        SetStock(ITEM_PROP_SPLIT, 0);  // its button offers the buy dialog
        // The game is already running when the stock changes, so it has to be told to read the
        // counts again.
        d.game()->UpdatePropCt();
        Launch(d);
        // The ball is placed only after the launch, once it is in flight. (0.6, 0.8) has length 1
        // (0.36 + 0.64), so the vector is (252, 336) with a length of exactly 420; changing the
        // direction to one that is not of unit length would change the speed too.
        d.placeBall(0, d.game()->GetData().vCellPos[4][4], pf::Vec2(0.6f, 0.8f) * 420.f);
        d.run(kSkipShows);
    };
    round.depth = 3;
    roots.push_back(round);

    Root props;
    props.name = "round-props";
    props.title =
        "Level 6 opens with the prop selection; the fire ball's stock is empty, so its slot offers the buy "
        "dialog, and the store behind that.";
    props.options = video;
    props.options.level = 6;
    // No tap is made, so the crawl starts on the prop selection itself.
    props.setup = [](test::Driver&) { SetStock(ITEM_PROP_FIRE_BALL, 0); };
    // Two taps lead through the empty slot and the buy dialog to the store, which leaves two more
    // actions for what lies in and behind it.
    props.depth = 4;
    roots.push_back(props);

    Root offer;
    offer.name = "round-offer";
    offer.title =
        "Level 11 after the prop selection's continue with nothing chosen: a free start prop is offered for "
        "a "
        "video.";
    offer.options = video;
    offer.options.level = 11;
    offer.setup = [](test::Driver& d) {
        // The prop selection needs time to open before a button inside it can be tapped.
        d.run(1.f);
        d.tapIn(UI_PROP, "BtnContinue");
    };
    offer.depth = 2;
    roots.push_back(offer);

    Root rate;
    rate.name = "round-won-rate";
    rate.title =
        "Level 15 cleared with three stars before the player has rated: the rate dialog opens on the win "
        "dialog.";
    // The one root that does not take the shared video options, so hostVideo keeps its default
    // here.
    rate.options.level = 15;
    rate.setup = [](test::Driver& d) {
        d.run(1.f);
        d.tapIn(UI_PROP, "BtnContinue");
        // This second wait lets the prop selection go away, so that the launch touch in ClearLevel
        // reaches the round and not the dialog.
        d.run(1.f);
        ClearLevel(d);
    };
    rate.depth = 2;
    roots.push_back(rate);

    Root skin;
    skin.name = "round-won-skin";
    skin.title =
        "Level 12 started with the wide paddle chosen (so no free start prop is offered) and cleared with a "
        "video "
        "ready: a free ball skin is offered on the win dialog.";
    skin.options = video;
    skin.options.level = 12;
    skin.setup = [](test::Driver& d) {
        d.run(1.f);
        // Choosing slot "2" is what keeps the free start prop from being offered; the round-offer
        // root continues without a choice to get that very offer.
        d.tapIn(UI_PROP, "2");
        d.tapIn(UI_PROP, "BtnContinue");
        d.run(1.f);
        ClearLevel(d);
    };
    skin.depth = 2;
    roots.push_back(skin);

    Root lost;
    lost.name = "round-lost";
    auto open = OpenLevel();
    lost.title =
        "Every life lost on a test level with a video ready: the relive dialog, then the lose dialog.";
    lost.options = video;
    lost.options.level = 1;
    lost.options.extraAssetRoots.push_back(open->root());
    lost.setup = [open](test::Driver& d) { LoseEveryLife(d); };
    lost.depth = 2;
    roots.push_back(lost);
    return roots;
}

// Built on first use and kept until the program ends. The range, the test names and the test
// bodies all index this one list, so an index means the same root everywhere and references into
// it stay valid.
const std::vector<Root>& AllRoots() {
    static const std::vector<Root> roots = Roots();
    return roots;
}

// The parameter is an index into AllRoots(), not a root.
class Crawler : public testing::TestWithParam<size_t> {};

TEST_P(Crawler, EveryButtonLeadsSomewhere) {
    const Root& root = AllRoots()[GetParam()];
    const crawl::Graph graph = crawl::Crawl(root);
    const std::string text = crawl::Markdown(root, graph);
    std::printf("%s", text.c_str());
    std::printf("%zu screens, %d actions, %d boots, %d answered rewards left before their credit\n",
                graph.states.size(), graph.actions, graph.boots, graph.leftEarly);
    // Appends, because every case adds its own section after the header that FlowsFile wrote. This
    // happens before the checks, so a crawl that breaks rules still leaves its graph in the file.
    if (const char* file = std::getenv("BF_FLOWS_FILE")) {
        std::ofstream out(file, std::ios::app);
        out << text;
    }
    // A crawl that found no screen could also report no failure and would pass unnoticed. The
    // check does not end the test, so the broken rules are still listed after it.
    EXPECT_GT(graph.states.size(), 0u);
    for (const std::string& f : graph.failures) ADD_FAILURE() << f;
}

// The end of the range is exclusive: nine roots give the parameters 0 to 8.
INSTANTIATE_TEST_SUITE_P(Roots, Crawler, testing::Range<size_t>(0, AllRoots().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             std::string name = AllRoots()[info.param].name;
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names, so "round-won-rate" becomes "round_won_rate".
                             // Names must also stay unique within the list.
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// --- Dialogs opened from one another, closed every way ------------------------------

std::vector<crawl::Chain> Chains() {
    std::vector<crawl::Chain> chains;
    test::DriverOptions video;
    video.hostVideo = true;

    crawl::Chain gold;
    gold.name = "prop-buy-store-gold";
    gold.root.name = gold.name;
    gold.root.options = video;
    gold.root.options.level = 12;
    gold.root.setup = [](test::Driver&) {
        // The argument is the number of levels to add, not the level to reach: 12 and 1 more make
        // 13.
        DataManager::GetInstance()->UpdateUnlockLevel(
            1);  // levels 1 to 13: the store's close offers free gold
        SetStock(ITEM_PROP_FIRE_BALL, 0);
    };
    gold.opens = {"3", "BtnGold",
                  "BtnClose"};  // the fire ball's empty slot, the buy dialog's gold, the store
    gold.ask = "BtnClaim";
    // Listed bottom first, the reverse of how the player meets them: the prop selection's
    // continue, the buy dialog's close, then the close of the free gold offer. The store has no
    // entry, because the last tap of opens has already closed it.
    gold.closes = {"BtnContinue", "BtnClose", "BtnClose"};
    chains.push_back(gold);

    crawl::Chain homeSkin;
    homeSkin.name = "home-store-skin";
    homeSkin.root.name = homeSkin.name;
    homeSkin.root.options = video;
    homeSkin.root.setup = [](test::Driver& d) { d.unlockAndEnterHome(16); };
    // Paths are matched against the names in the layer, so the odd spelling has to stay as it is.
    homeSkin.opens = {"Buttom/BtnBall"};
    homeSkin.ask = "PageBall/2/BtnBuy";
    homeSkin.closes = {"BtnClose"};
    chains.push_back(homeSkin);

    auto sealed = SealedLevel();
    // A nameless base for the next two chains, each of which copies it and sets its own name. The
    // copies share the captured level. Unlike the crawl's round root it neither empties a stock
    // nor waits for the skip button.
    crawl::Root round;
    round.options = video;
    round.options.level = 1;
    round.options.extraAssetRoots.push_back(sealed->root());
    round.setup = [sealed](test::Driver& d) {
        Launch(d);
        d.placeBall(0, d.game()->GetData().vCellPos[4][4], pf::Vec2(0.6f, 0.8f) * 420.f);
    };

    crawl::Chain roundSkin;
    roundSkin.name = "round-store-skin";
    roundSkin.root = round;
    roundSkin.root.name = roundSkin.name;
    roundSkin.opens = {"Top/BtnBall"};
    roundSkin.ask = "PageBall/3/BtnBuy";
    roundSkin.closes = {"BtnClose"};
    chains.push_back(roundSkin);

    crawl::Chain roundPack;
    roundPack.name = "round-store-pack";
    roundPack.root = round;
    roundPack.root.name = roundPack.name;
    roundPack.opens = {"Top/BtnShop"};
    roundPack.ask = "PageGold/BtnGemFromMoney1/BtnBuy";
    roundPack.closes = {"BtnClose"};
    chains.push_back(roundPack);

    crawl::Chain roundGold;
    roundGold.name = "round-store-gold";
    roundGold.root.name = roundGold.name;
    roundGold.root.options = video;
    roundGold.root.options.level = 3;
    roundGold.root.setup = [](test::Driver& d) {
        DataManager::GetInstance()->UpdateUnlockLevel(15);
        Launch(d);
    };
    roundGold.opens = {"Top/BtnShop", "BtnClose"};
    roundGold.ask = "BtnClaim";
    // Two taps in opens but one entry here: the store's close makes way for the offer, so only one
    // dialog is left on the stack.
    roundGold.closes = {"BtnClose"};
    chains.push_back(roundGold);

    auto open = OpenLevel();
    crawl::Chain relive;
    relive.name = "relive-video-lose";
    relive.root.name = relive.name;
    relive.root.options = video;
    relive.root.options.level = 1;
    relive.root.options.extraAssetRoots.push_back(open->root());
    relive.root.setup = [open](test::Driver& d) { LoseEveryLife(d); };
    // opens stays empty because losing every life already brings up the relive dialog, where the
    // ask can be tapped at once.
    relive.ask = "BtnRelive";
    relive.closes = {"BtnSkip"};
    relive.revives = true;
    chains.push_back(relive);

    crawl::Chain winSkin;
    winSkin.name = "win-free-skin";
    winSkin.root.name = winSkin.name;
    winSkin.root.options = video;
    winSkin.root.options.level = 12;
    winSkin.root.setup = [](test::Driver& d) {
        d.run(1.f);
        d.tapIn(UI_PROP, "2");
        d.tapIn(UI_PROP, "BtnContinue");
        d.run(1.f);
        ClearLevel(d);
    };
    winSkin.ask = "BtnClaim";
    // The win dialog lies at the bottom and is left by its next button; the free skin offer on top
    // of it has the close button.
    winSkin.closes = {"BtnNext", "BtnClose"};
    chains.push_back(winSkin);
    return chains;
}

const std::vector<crawl::Chain>& AllChains() {
    static const std::vector<crawl::Chain> chains = Chains();
    return chains;
}

// Shares its short name with crawl::Chain, which is why that type is written with its namespace
// throughout, while Root is brought in by a using declaration.
class Chain : public testing::TestWithParam<size_t> {};

// One case covers all the ways out of a chain, and each broken rule becomes a failure of its own.
// No graph is printed as Markdown, so the flows file gets nothing from here.
TEST_P(Chain, EveryWayOutKeepsTheRulesAndCreditsTheAnswerOnce) {
    const crawl::Chain& chain = AllChains()[GetParam()];
    const crawl::Graph graph = crawl::WalkChain(chain);
    std::printf("%s: %d actions, %d boots\n", chain.name.c_str(), graph.actions, graph.boots);
    for (const std::string& f : graph.failures) ADD_FAILURE() << f;
}

INSTANTIATE_TEST_SUITE_P(Chains, Chain, testing::Range<size_t>(0, AllChains().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             std::string name = AllChains()[info.param].name;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// With BF_FLOWS_FILE set, the file starts with its header before the first graph.
class FlowsFile : public testing::Environment {
public:
    // Runs once, before the first test, and empties the file that the crawls then append to. Every
    // start of the program with the variable set does this, so a run filtered to one root leaves
    // only that root's section, and cases split over several processes would wipe each other's
    // output.
    void SetUp() override {
        const char* file = std::getenv("BF_FLOWS_FILE");
        if (!file) return;
        std::ofstream out(file, std::ios::trunc);
        out << "# Every button of the game, walked\n\n"
               "Written by the crawler in `tests/flows` (`BF_FLOWS_FILE=docs/flows.md "
               "build/tests/flows/test_crawler`). From each starting screen below it taps every visible, "
               "touchable button of the top layer (the topmost dialog, or the scene when none is open; lists "
               "are moved so that each of their buttons shows) and presses Back, breadth first, answering "
               "every rewarded video and purchase once with yes and once with no (`[yes]`, `[no]`). A row is "
               "one action: the screen it leads to (\"stays\" when it is the same screen, \"new …\" when a "
               "new scene starts, which another starting screen walks) and what else happened: gold, props, "
               "skins and levels gained or spent, values stored, calls to the host, analytics tokens "
               "sent.\n\n"
               "After every action of every path the crawler checks that the game runs, that only a dialog "
               "stack the game opens in that round state is on screen, that every counter is within its "
               "bounds and that nothing of a closed dialog is left; after every tried action also that the "
               "scene takes touches again once its dialogs are gone, that a round in flight is frozen "
               "exactly while a dialog covers it and runs once the last one has closed, that every change of "
               "gold, props, skins and levels is one the action explains (also when the dialog that asked "
               "is left before the answer is credited), that Back over a dialog leads where its close or "
               "continue button leads, that a button which changes nothing is meant to, and that no screen "
               "is a lock. Its rules, each with the reason, are in `tests/flows/CrawlRules.cpp`; \"nothing, "
               "by design\" below quotes them. Screens marked \"Not walked\" lie at the crawl's depth "
               "bound.\n\n";
    }
};

// The variable exists so that the registration runs during static initialization, ahead of
// RUN_ALL_TESTS. GoogleTest takes ownership of the environment, so it must not be deleted here.
const testing::Environment* const kFlowsFile = testing::AddGlobalTestEnvironment(new FlowsFile);

}  // namespace
