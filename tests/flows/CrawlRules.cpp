/*
 * Judges what a walk through the game sees: which dialogs may be open together, which numbers are
 * possible, which presses may do nothing, and whether a change in the player's goods fits the
 * action. Unexplained takes the difference of the facts before and after an action and looks for
 * it among the alternatives Expected lists; Expected turns Back into the button named by
 * BackButton. The results read in opposite ways: an empty string is a pass from OutOfBounds and
 * Unexplained, but a refusal from AllowedStack. Inert and BackIgnored return the reason an action
 * may have no effect, or an empty string if they know none.
 */
#include "tests/flows/CrawlRules.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace crawl {

namespace {

// --- Dialog stacks the design opens, by scene ------------------------------

// A round's states a stack may be open in.
enum RoundStates { PLAYING = 1, WON = 2, LOST = 4, ANY = PLAYING | WON | LOST };

// One exact stack, listed from the bottom dialog to the top one. The states are bits, so a rule
// can allow several at once; they count in the Round scene alone.
struct StackRule {
    const char* scene;
    std::vector<eUIType> dialogs;
    const char* why;
    int states = ANY;  // for a round
};

// Built at the first call and kept for the whole run. Stacks are compared whole and in order, so a
// new combination of dialogs needs a row of its own even if its parts are already listed.
const std::vector<StackRule>& StackRules() {
    static const std::vector<StackRule> rules = {
        {"Home", {}, "the home scene alone"},
        {"Home", {UI_STORE}, "the gold, shop and ball buttons open the store"},
        {"Home", {UI_FREE_PROP}, "from level 11, closing the store may offer free gold for a video"},
        {"Home", {UI_SET}, "the settings button"},
        {"Home", {UI_SET, UI_LANGUAGE}, "the settings' language button opens its dialog on the settings"},
        {"Home", {UI_SET, UI_HELP}, "the settings' help button opens its dialog on the settings"},
        {"Home", {UI_SET, UI_RATE}, "the settings' rate button opens the rate dialog on the settings"},
        {"Home", {UI_NOVICE_GIFT}, "the gift button, from level 11 until the gift is bought"},
        {"Home", {UI_DAILY}, "the daily button, from the second start, until the day's claim"},
        {"Home", {UI_REWARD}, "a daily claim shows its reward over the home scene"},
        {"Home", {UI_TURNTABLE}, "the wheel button, from level 11"},
        {"Home",
         {UI_TURNTABLE, UI_REWARD},
         "a spin shows its segment's reward over the scene, the wheel still open"},
        {"Map", {}, "the level map has no dialogs"},
        {"Round", {}, "the round alone; a won or lost one just before its dialog"},
        {"Round",
         {UI_PAUSE},
         "the pause button, and Back during a round; never under a won or lost one",
         PLAYING},
        {"Round", {UI_STORE}, "the round's shop and ball buttons open the store", PLAYING},
        {"Round",
         {UI_FREE_PROP},
         "a start prop offered for a video from level 11, or free gold after the store"},
        {"Round", {UI_BUY_PROP}, "a prop button with its stock empty offers three for gold", PLAYING},
        {"Round",
         {UI_BUY_PROP, UI_STORE},
         "the buy dialog's gold button, or too little gold, opens the store on top"},
        {"Round", {UI_BUY_PROP, UI_FREE_PROP}, "free gold after that store closes"},
        {"Round", {UI_PROP}, "the prop selection before every level from 6 on", PLAYING},
        {"Round", {UI_PROP, UI_BUY_PROP}, "a prop slot with its stock empty offers three for gold"},
        {"Round", {UI_PROP, UI_BUY_PROP, UI_STORE}, "the buy dialog's gold button opens the store on top"},
        {"Round", {UI_PROP, UI_BUY_PROP, UI_FREE_PROP}, "free gold after that store closes"},
        {"Round", {UI_WIN}, "the level is cleared", WON},
        {"Round", {UI_WIN, UI_RATE}, "three stars on level 15, 25, 35 … before the player has rated", WON},
        {"Round", {UI_WIN, UI_FREE_PROP}, "a free ball skin for a video after a win from level 11", WON},
        {"Round", {UI_RELIVE}, "the last life is lost with a video ready, once a level", LOST},
        {"Round", {UI_LOSE}, "the level is lost", LOST},
    };
    return rules;
}

// --- Buttons whose design is to change nothing ----------------------------

bool EndsWith(const std::string& s, const std::string& tail) {
    // The length is compared first because the sizes are unsigned: with a tail longer than s the
    // subtraction would wrap to a huge position.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool StartsWith(const std::string& s, const std::string& head) {
    // compare cuts the range at the end of s, so a string shorter than head simply comes out
    // unequal.
    return s.compare(0, head.size(), head) == 0;
}

// "PageBall/12/BtnBuy" → 12; 0 for other buttons.
int BallItem(const std::string& button) {
    // The 9 skips "PageBall/", and atoi stops at the next slash.
    if (!StartsWith(button, "PageBall/") || !EndsWith(button, "/BtnBuy")) return 0;
    return std::atoi(button.c_str() + 9);
}

// "PageGold/BtnGemFromMoney3/BtnBuy" → 3; 0 for other buttons.
int GoldPack(const std::string& button) {
    // "PageGold/BtnGem/BtnBuy" lacks the FromMoney part and gives 0 here; Expected handles that
    // button separately.
    const std::string head = "PageGold/BtnGemFromMoney";
    if (!StartsWith(button, head) || !EndsWith(button, "/BtnBuy")) return 0;
    return std::atoi(button.c_str() + head.size());
}

// --- What each action may change -----------------------------------------

using Delta = std::map<std::string, int>;

// Records what differs and leaves out what stayed the same, so an action without effect gives an
// empty map. An item missing from the earlier stock counts as 0.
Delta Diff(const Facts& a, const Facts& b) {
    Delta d;
    for (const auto& [item, n] : b.stock) {
        const auto it = a.stock.find(item);
        const int before = it == a.stock.end() ? 0 : it->second;
        if (n != before) d[ItemName(item)] = n - before;
    }
    int added = 0;
    for (int skin : b.skins) added += a.skins.count(skin) ? 0 : 1;
    // If one skin were exchanged for another, the sizes would match but added would be 1. The
    // entry then reads skins 0, which still differs from an empty map, so the exchange does not
    // pass as no change.
    if (added != 0 || b.skins.size() != a.skins.size())
        d["skins"] = static_cast<int>(b.skins.size() - a.skins.size());
    if (b.unlockNormal != a.unlockNormal) d["levels"] = b.unlockNormal - a.unlockNormal;
    if (b.unlockHard != a.unlockHard) d["hard levels"] = b.unlockHard - a.unlockHard;
    return d;
}

// Gives for example "gold -100, skins +1", in the map's alphabetical order. The plus is added by
// hand because the stream prints only the minus.
std::string Describe(const Delta& d) {
    if (d.empty()) return "nothing";
    std::ostringstream out;
    bool first = true;
    for (const auto& [what, n] : d) {
        out << (first ? "" : ", ") << what << ' ' << (n > 0 ? "+" : "") << n;
        first = false;
    }
    return out.str();
}

Delta Gain(int kind, int amount) {
    // Diff leaves out unchanged items, so an entry of 0 would not match it; no gain has to be an
    // empty map. A kind of -1 stands for a ball skin, other kinds are item numbers.
    if (amount == 0) return {};
    if (kind == -1) return {{"skins", amount}};
    return {{ItemName(static_cast<eItemType>(kind)), amount}};
}

// Indexed by the number from GoldPack, so pack 3 pays 1330. Index 0 is a filler, since 0 there
// means no pack, and the table ends at 6.
constexpr int kPackGold[7] = {0, 200, 500, 1330, 2850, 7700, 20000};

// Every change the action may make; the first alternative is the usual one.
std::vector<Delta> Expected(const Screen& screen, const Action& a, const Facts& before) {
    const bool yes = a.answer == Answer::YES;
    if (a.back) {
        // Over a dialog Back is its close or continue button.
        const std::string button = screen.dialogs.empty() ? std::string() : BackButton(screen.Top());
        // This is a list holding one empty change, not an empty list. Unexplained calls front() on
        // the result, so each path has to return at least one alternative.
        if (button.empty()) return {{}};
        Action pressed = a;
        // With back cleared the second call takes the button path, so the recursion ends after one
        // step.
        pressed.back = false;
        pressed.button = button;
        return Expected(screen, pressed, before);
    }
    const std::string& b = a.button;
    if (screen.dialogs.empty()) {
        if (screen.scene == "Round" && (b == "BtnAdd3" || b == "BtnSplit3")) {
            // Used at once, in flight or kept for the launch of the waiting ball.
            const eItemType prop = b == "BtnAdd3" ? ITEM_PROP_ADD3 : ITEM_PROP_SPLIT;
            const auto it = before.stock.find(prop);
            // With one or more in stock exactly one is used. With none the press leaves the stock
            // alone, and the offer to buy is a dialog, not a change.
            if (it != before.stock.end() && it->second >= 1) return {{{ItemName(prop), -1}}};
            return {{}};
        }
        // Either mode's count may rise by one, and the empty alternative accepts a skip that
        // raises neither. The lose dialog's skip further down has no such alternative and must
        // raise one.
        if (screen.scene == "Round" && b == "BtnVideoSkip" && yes)  // skipped: the win records the next level
            return {{{"levels", 1}}, {{"hard levels", 1}}, {}};
        return {{}};
    }
    switch (screen.Top()) {
        case UI_STORE: {
            if (b == "PageGold/BtnGem/BtnBuy") return {yes ? Delta{{"gold", 20}} : Delta{}};
            if (const int k = GoldPack(b)) return {yes ? Delta{{"gold", kPackGold[k]}} : Delta{}};
            if (const int n = BallItem(b)) {
                // Skin 1 is free, 2 to 6 cost a video, 7 to 39 cost 100 gold.
                if (before.skins.count(n) || n == 1) return {{}};
                if (n <= 6) return {yes ? Delta{{"skins", 1}} : Delta{}};
                const auto gold = before.stock.find(ITEM_GOLD);
                // Exactly 100 gold is enough; with 99, or no gold entry at all, the press must
                // change nothing.
                if (gold != before.stock.end() && gold->second >= 100)
                    return {{{"gold", -100}, {"skins", 1}}};
                return {{}};
            }
            return {{}};
        }
        case UI_REWARD:
            if (b == "BtnSkip") return {Gain(before.offerKind, before.offerAmount)};
            // The plain claim is measured by offerAmount, the doubled one by offerPieces: 3 pieces
            // must add 6. An answer other than YES must add nothing.
            if (b == "BtnClaim2") return {yes ? Gain(before.offerKind, 2 * before.offerPieces) : Delta{}};
            return {{}};
        case UI_FREE_PROP:
            if (b == "BtnClaim" && yes) {
                // A start prop is taken into the round at once (or into the stock when the
                // offer was closed before the answer); a skin is one not owned while any is left.
                if (before.offerKind == ITEM_GOLD) return {Gain(ITEM_GOLD, before.offerPieces)};
                // A player who owns all 40 skins can gain none, so the expected change is then
                // empty.
                if (before.offerKind == -1) return {before.skins.size() < 40 ? Gain(-1, 1) : Delta{}};
                return {Gain(before.offerKind, before.offerPieces), {}};
            }
            return {{}};
        case UI_BUY_PROP:
            if (b == "BtnBuy") {
                const auto gold = before.stock.find(ITEM_GOLD);
                // The price comes from the facts taken before the press. Too little gold must
                // leave both gold and props as they were; for three pieces bought, the stock may
                // rise by 3 or by 2.
                if (gold == before.stock.end() || gold->second < before.buyPrice) return {{}};
                const std::string prop = ItemName(static_cast<eItemType>(before.offerKind));
                // In flight, the round uses one of the three at once.
                return {{{"gold", -before.buyPrice}, {prop, before.offerPieces}},
                        {{"gold", -before.buyPrice}, {prop, before.offerPieces - 1}}};
            }
            return {{}};
        case UI_PROP:
            if (b == "BtnContinue") {
                Delta d;
                // A missing entry starts at 0, so the first subtraction gives -1. With nothing
                // chosen the map stays empty and the stock must not move.
                for (eItemType prop : before.chosen) d[ItemName(prop)] -= 1;
                return {d};
            }
            return {{}};
        case UI_NOVICE_GIFT:
            // The bundle is one change and has to arrive whole: a missing prop or a different
            // amount of gold matches no alternative.
            if (b == "BtnBuy" && yes)
                return {{{"Add3", 5},
                         {"Split3", 5},
                         {"ControlAdd", 5},
                         {"FireBall", 5},
                         {"InfiniteLife", 5},
                         {"gold", 400}}};
            return {{}};
        case UI_LOSE:
            if (b == "BtnSkip" && yes) return {{{"levels", 1}}, {{"hard levels", 1}}};
            return {{}};
        default:
            return {{}};
    }
}

}  // namespace

bool Screen::Has(eUIType type) const {
    return std::find(dialogs.begin(), dialogs.end(), type) != dialogs.end();
}

std::string AllowedStack(const Screen& screen) {
    // A state other than won or lost counts as playing, also outside a round, where the mask is
    // not looked at.
    const int state = screen.state == "won" ? WON : screen.state == "lost" ? LOST : PLAYING;
    // A pause dialog over a won round matches its row by scene and dialogs, but PLAYING & WON is
    // 0, so the search goes on and ends with the empty string.
    for (const StackRule& r : StackRules())
        if (screen.scene == r.scene && screen.dialogs == r.dialogs &&
            (screen.scene != "Round" || (r.states & state)))
            return r.why;
    return "";
}

// Gathers each broken bound instead of stopping at the first. The limits themselves are allowed,
// so 0 and 5 store videos pass, and so do lives of -1 and 3.
std::string OutOfBounds(const Facts& f) {
    std::ostringstream out;
    for (const auto& [item, n] : f.stock)
        if (n < 0) out << ItemName(item) << " stands at " << n << "; ";
    if (f.skinInUse < 1 || f.skinInUse > 40) out << "the skin in use is " << f.skinInUse << "; ";
    if (f.storeVideos < 0 || f.storeVideos > 5) out << f.storeVideos << " store videos are left today; ";
    if (f.timeBar < 0.f || f.timeBar > 100.f) out << "the time bar stands at " << f.timeBar << " %; ";
    if (f.lives < -1 || f.lives > 3) out << "the round has " << f.lives << " lives; ";
    std::string s = out.str();
    // Every entry ends in a semicolon and a space; the last pair is cut off, and an empty string
    // must not be shortened.
    if (!s.empty()) s.resize(s.size() - 2);
    return s;
}

std::string BackButton(eUIType type) {
    // Back over a dialog does what its close button does, or its continue button
    // where it has no close: never what the screen beneath would do.
    switch (type) {
        case UI_PAUSE:
            return "BtnContinue";
        case UI_RELIVE:  // "No thanks": the lose dialog follows
        case UI_REWARD:  // claims the reward as shown
            return "BtnSkip";
        case UI_WIN:
            return "BtnNext";
        case UI_LANGUAGE:
            return "btn_close";
        // The empty name tells Expected that Back changes nothing here, and BackIgnored gives the
        // reason. The two have to agree on this dialog.
        case UI_LOSE:
            return "";
        default:
            return "BtnClose";
    }
}

std::string BackIgnored(const Screen& screen) {
    if (screen.dialogs.empty()) return "";  // the home scene's exit, the round's pause, the map's way home
    if (screen.Top() == UI_LOSE)
        return "the lose dialog has no close or continue button: each of its buttons leaves the round its "
               "own way";
    return "";
}

std::string Inert(const Screen& screen, const std::string& button, const Facts& before) {
    if (screen.dialogs.empty()) {
        if (screen.scene == "Home" && button == "Buttom/BtnTest")
            return "a development button: it shows the path of a level under test, and a shipped build has "
                   "none, so the text it shows stays empty";
        return "";
    }
    switch (screen.Top()) {
        case UI_STORE:
            if (button == "bg/BtnGold") return "the store's gold display only clicks";
            // The tab is excused only if the gold page was already showing before the press; from
            // another page it has to switch.
            if (button == "BtnTabGold" && before.shown.count("PageGold"))
                return "the gold tab on the gold page";
            // Buttons other than a ball's give 0, which no valid skin in use equals, so they fall
            // through to the next check.
            if (BallItem(button) == before.skinInUse)
                return "the skin in use: pressing it only refreshes the page";
            if (button == "PageGold/BtnAim") return "the aim row carries a caption and no action";
            return "";
        case UI_LANGUAGE:
            if (before.shown.count(button + "/active")) return "the language already chosen is chosen again";
            return "";
        case UI_RATE:
            if (StartsWith(button, "Star/")) {
                const int k = std::atoi(button.c_str() + 5);
                // The chosen number is the highest lit star. With stars 1 to 3 lit, pressing
                // Star/3 changes nothing because Star/4 is dark, while Star/2 still lowers the
                // choice and is not excused.
                if (before.shown.count(button + "/Active") &&
                    !before.shown.count("Star/" + std::to_string(k + 1) + "/Active"))
                    return "the number of stars already chosen";
            }
            return "";
        default:
            return "";
    }
}

std::string Unexplained(const Screen& screen, const Action& action, const Facts& before, const Facts& after) {
    const Delta got = Diff(before, after);
    // The home video pays one of 20, 30 … 90 gold.
    if (screen.scene == "Home" && screen.dialogs.empty() && action.button == "BtnGiftVideo" &&
        action.answer == Answer::YES) {
        // The amount varies, so it is checked as a range and not against a list: 20 and 90 pass,
        // 25 and 100 fail. A second change beside the gold fails as well.
        const auto it = got.find("gold");
        if (got.size() == 1 && it != got.end() && it->second >= 20 && it->second <= 90 &&
            it->second % 10 == 0)
            return "";
        return "the home video paid " + Describe(got) + ", not 20 to 90 gold";
    }
    const std::vector<Delta> want = Expected(screen, action, before);
    // One alternative has to match exactly, in items and amounts. If none does, the message names
    // the first, which is why Expected puts the usual outcome there.
    for (const Delta& d : want)
        if (d == got) return "";
    return Describe(got) + " changed where the action explains " + Describe(want.front());
}

std::string DialogName(eUIType type) {
    switch (type) {
        case UI_WIN:
            return "Win";
        case UI_PAUSE:
            return "Pause";
        case UI_STORE:
            return "Store";
        case UI_SET:
            return "Settings";
        case UI_BUY_PROP:
            return "BuyProp";
        case UI_FREE_PROP:
            return "FreeProp";
        case UI_DAILY:
            return "Daily";
        case UI_NOVICE_GIFT:
            return "NoviceGift";
        case UI_LOSE:
            return "Lose";
        case UI_PROP:
            return "PropSelect";
        case UI_RATE:
            return "Rate";
        case UI_RELIVE:
            return "Relive";
        case UI_REWARD:
            return "Reward";
        case UI_TURNTABLE:
            return "Turntable";
        case UI_LANGUAGE:
            return "Language";
        case UI_HELP:
            return "Help";
    }
    // Reached by types the switch does not list; the number keeps them apart in a report.
    return "Dialog" + std::to_string(static_cast<int>(type));
}

// These names are also the keys of a Delta. Expected spells some of them out, such as "gold" and
// "Add3", so a name changed here must be changed there too, or correct changes would be reported
// as unexplained.
std::string ItemName(eItemType item) {
    switch (item) {
        case ITEM_PROP_SPLIT:
            return "Split3";
        case ITEM_PROP_ADD3:
            return "Add3";
        case ITEM_PROP_PROTECT:
            return "Protect";
        case ITEM_PROP_LIFE:
            return "Life";
        case ITEM_PROP_INFINITE_LIFE:
            return "InfiniteLife";
        case ITEM_PROP_CONTROL_ADD:
            return "ControlAdd";
        case ITEM_PROP_FIRE_BALL:
            return "FireBall";
        case ITEM_GOLD:
            return "gold";
        default:
            // The number in the name keeps two unlisted items from sharing one entry in a Delta.
            return "item" + std::to_string(static_cast<int>(item));
    }
}

}  // namespace crawl
