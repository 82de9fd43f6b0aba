#pragma once
// The desktop stand-in's own screens over the running scene, in the player's
// language: a rewarded video, a purchase confirmation, the pages a phone opens
// for the leaderboard, sharing, the social page, the mail and the rating, and
// the question before leaving the app. Each covers the whole screen above
// every other node, shows its words on an opaque face, and swallows touches
// and the Back key, as the phone's host screens do: Back closes the video
// (watched only once it has run out), cancels the purchase, closes a page and
// answers the question with no.
#include <functional>
#include <memory>
#include <string>

namespace pf {
class Node;
}

namespace host_overlay {

/// A video of seconds (game time); "close" reports whether it ran to the end.
std::shared_ptr<pf::Node> ShowVideo(pf::Node* parent, float seconds, std::function<void(bool watched)> done);
/// A purchase of product number, named by what it gives; "confirm" reports true, "cancel" false.
std::shared_ptr<pf::Node> ShowPurchase(pf::Node* parent, int number, std::function<void(bool ok)> done);
/// A host page: the text of titleKey over the text of bodyKey (or body, when not
/// empty, in bodyKey's font), and "close", which reports it.
std::shared_ptr<pf::Node> ShowPage(pf::Node* parent, const std::string& titleKey, const std::string& bodyKey,
                                   const std::string& body, std::function<void()> done);
/// The text of questionKey with "yes" and "no"; reports whether yes was pressed.
std::shared_ptr<pf::Node> ShowQuestion(pf::Node* parent, const std::string& questionKey,
                                       std::function<void(bool yes)> done);

/// Hides overlay at once and removes it next frame, so a button of its own may close it.
void Close(pf::Node* overlay);

}  // namespace host_overlay
