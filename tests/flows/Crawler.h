#pragma once
// Taps through the real game the way a curious player would: from a starting
// screen it presses every visible, touchable button of the top layer (the
// topmost dialog, or the scene when none is open) and the Back key, breadth
// first to a bounded depth, answering every rewarded video and purchase the
// host stand-in raises once with yes and once with no. Each new screen is
// reached again from a fresh boot by replaying the taps that led to it, so
// every edge starts from the same state.
//
// After every action it checks what the rules table (CrawlRules.h) derives
// from the game's design: the app runs, only allowed dialog stacks are open,
// the scene takes touches again once its dialogs are gone, a round is frozen
// exactly while a dialog covers it, no counter changes without a reward,
// purchase or spend that explains it, a button that changes nothing is known
// to be inert, and no screen is a lock. It returns the walked graph.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/Driver.h"

namespace crawl {

/// How a rewarded video or purchase that a tap raised is answered.
enum class Answer { NONE, YES, NO };

/// One thing the player does: the Back key, or a tap on a button of the top
/// layer, after moving the list it sits in so that it shows.
struct Action {
    bool back = false;
    std::string button;   // the button's path of names inside its layer
    std::string list;     // the scroll view to move first; empty when none
    float percent = 0.f;  // where to move that list (0 top … 100 bottom)
    Answer answer = Answer::NONE;
    // After a yes: the player leaves the dialog that asked this many frames after
    // the host's answer, by Back or by its close button (-1: stays).
    int leaveAfter = -1;
    bool leaveByBack = false;

    /// "Back", "BtnClose", "PageGold/BtnGem/BtnBuy [yes]", "… [yes, Back 1 frame after]" …
    std::string Label() const;
};

/// Where a crawl starts.
struct Root {
    std::string name;   // short, for test names and files: "home"
    std::string title;  // one line for the printed graph
    test::DriverOptions options;
    /// Brings a freshly booted game to the starting screen (taps and a few test hands).
    std::function<void(test::Driver&)> setup;
    int depth = 3;  // actions from the starting screen
};

struct Edge {
    Action action;
    std::string to;      // the state reached
    std::string effect;  // what changed besides the state, for the reader
};

struct Graph {
    std::vector<std::string> states;  // in the order found
    std::map<std::string, std::vector<Edge>> edges;
    std::vector<std::string> failures;  // every broken rule, one sentence each
    int actions = 0;                    // actions performed, replays included
    int boots = 0;
    int leftEarly = 0;  // answered rewards whose dialog was left before the credit
};

/// Dialogs opened from one another, then closed again, top first.
struct Chain {
    std::string name;  // for test names: "prop-buy-store-gold"
    Root root;         // boots and brings the game to the screen the first tap opens from
    /// Taps on the top layer, each opening the next dialog (or, like the store's
    /// close, making way for the next one).
    std::vector<std::string> opens;
    /// A tap on the top dialog that raises a rewarded video or a purchase; empty: none.
    std::string ask;
    /// For each dialog of the stack, bottom first, the button that closes it (or leads
    /// on: the prop selection's continue); Back is tried in its place too.
    std::vector<std::string> closes;
    /// A watched relive: whatever the player did meanwhile, the round is not lost at the end.
    bool revives = false;
};

/// Crawls from root and returns what it found.
Graph Crawl(const Root& root);
/// Walks chain every way: each dialog closed by its button or by Back, and the
/// ask's answer never coming or coming before the first close, between two, or
/// after the last. Every rule of the crawl is checked after every action.
Graph WalkChain(const Chain& chain);

/// The graph as a Markdown section: one table per screen, a row per button.
std::string Markdown(const Root& root, const Graph& graph);

}  // namespace crawl
