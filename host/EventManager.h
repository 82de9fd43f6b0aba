#pragma once
// Everything that waits for the host to answer later: rewarded videos,
// purchases and a few host actions. The caller's callback runs once, when
// the host reports the outcome through a native entry point.
#include <functional>
#include <map>

/// The events; each number is also the product or action number the host gets.
/// Fixed to int, so that any number a host answers with is a value of the type.
enum eEventType : int {
    EVENT_VIDEO = 0,
    EVENT_FACEBOOK = 2,
    EVENT_SHARE = 3,
    EVENT_NOVICE_GIFT = 7,
    EVENT_GOLD_1 = 9,
    EVENT_GOLD_2 = 10,
    EVENT_GOLD_3 = 11,
    EVENT_GOLD_4 = 12,
    EVENT_GOLD_5 = 13,
    EVENT_GOLD_6 = 14,
};

class EventManager {
public:
    /// Gets the event and whether it succeeded. A callback that refreshes a
    /// dialog or scene must hold it weakly: the answer may come after it is gone.
    using EventCallback = std::function<void(eEventType, bool)>;

    static EventManager& _obj();

    /// Starts event; callback (may be empty) replaces only the pending one of the same event.
    void EventTrigger(eEventType event, EventCallback callback);
    /// Whether the host has a rewarded video ready.
    bool IsVideoReady();
    /// The host's answer. A paid product that succeeded is credited from the pack
    /// table first, whether or not anything waits for it; then the pending callback
    /// of event, if any, runs and does its screen's part. A video's callback is
    /// released when it runs; a purchase's stays until the next trigger of the same
    /// product replaces it, so a second success of the same pack refreshes that screen too.
    void EventCallBack(eEventType event, bool ok);
    /// BuyCoinSuccessd: purchase or host action number succeeded. Never a video
    /// (0 is no product), and a number the game does not know is ignored.
    void PurchaseAnswer(int number);
    /// Whether number is a purchase or host action the host may answer for.
    static bool IsHostAction(int number);

    /// Whether a callback waits for event.
    bool IsPending(eEventType event) const;
    /// Drops every pending callback (a fresh game in the same process).
    void Clear();

private:
    EventManager() = default;
    /// Refreshes the gold and prop counters on screen after a purchase no screen waited for.
    void ShowCredited();
    // Keyed by event number: a late video answer never runs a purchase's callback.
    std::map<int, EventCallback> m_pending;
};
