#pragma once
// The crawler's rules, written from the game's design rather than from its
// code: which stacks of dialogs may be open over each scene, where the Back
// key is meant to do nothing, which buttons are meant to change nothing, and
// which changes of gold, props, skins and unlocked levels each button may make.
// Every entry carries the one-line reason the design gives.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/ItemType.h"
#include "tests/flows/Crawler.h"
#include "ui/UIType.h"

namespace crawl {

/// The screen a rule looks at: the scene and the dialogs over it, bottom first.
struct Screen {
    std::string scene;  // "Home", "Map", "Round"
    std::string state;  // a round's: "waiting", "flying", "won", "lost"
    std::vector<eUIType> dialogs;

    bool Has(eUIType type) const;
    /// The topmost dialog; only meaningful when there is one.
    eUIType Top() const { return dialogs.back(); }
};

/// What the player keeps, and what the top layer offered, read before or after an action.
struct Facts {
    std::map<eItemType, int> stock;  // gold and the seven props
    std::set<int> skins;             // owned ball skins
    int skinInUse = 1;
    int unlockNormal = 1;
    int unlockHard = 1;
    bool launched = false;  // a round with its ball in flight
    // The top dialog's offer, where it has one (reward, free prop, buy prop).
    int offerKind = 0;    // eItemType, -1 for a ball skin
    int offerAmount = 0;  // what the dialog shows and a claim credits
    int offerPieces = 0;  // before a multiplier
    int buyPrice = 0;
    // The prop selection's chosen props.
    std::vector<eItemType> chosen;
    // Counters with bounds of their own.
    float timeBar = 100.f;  // percent, in a round
    int lives = 0;          // in a round: -1 once the last is lost
    int storeVideos = 0;    // the store's free-gold videos left today, as stored
    /// Paths of the visible nodes of the top layer.
    std::set<std::string> shown;
};

/// Why this stack of dialogs may be open over its scene; empty when it may not.
std::string AllowedStack(const Screen& screen);
/// The button of a dialog that Back presses while it is the top one; empty when Back does nothing there.
std::string BackButton(eUIType type);
/// Why the Back key may leave this screen as it was; empty when Back must lead out.
std::string BackIgnored(const Screen& screen);
/// Why a tap on button may change nothing here; empty when it must change something.
std::string Inert(const Screen& screen, const std::string& button, const Facts& before);
/// A sentence naming the change of gold, props, skins or levels that nothing
/// explains; empty when every change is explained by the action.
std::string Unexplained(const Screen& screen, const Action& action, const Facts& before, const Facts& after);

/// A sentence naming a counter outside its bounds; empty when all are within them.
std::string OutOfBounds(const Facts& facts);

/// Short readable names: "Store", "Set" …
std::string DialogName(eUIType type);
std::string ItemName(eItemType item);

}  // namespace crawl
