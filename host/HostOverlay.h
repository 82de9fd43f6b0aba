#pragma once
// The desktop stand-in's own screens over the running scene: a rewarded
// video and a purchase confirmation. Each covers the whole screen above
// every other node and swallows touches and the Back key, as the phone's host
// screens do: Back closes the video (watched only once it has run out) and
// cancels the purchase.
#include <functional>
#include <memory>
#include <string>

namespace pf {
class Node;
}

namespace host_overlay {

/// A video of seconds (game time); "close" reports whether it ran to the end.
std::shared_ptr<pf::Node> ShowVideo(pf::Node* parent, float seconds, std::function<void(bool watched)> done);
/// A purchase of product number; "confirm" reports true, "cancel" false.
std::shared_ptr<pf::Node> ShowPurchase(pf::Node* parent, int number, std::function<void(bool ok)> done);

/// Hides overlay at once and removes it next frame, so a button of its own may close it.
void Close(pf::Node* overlay);

}  // namespace host_overlay
