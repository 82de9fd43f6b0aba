// DataManager: the daily-limit rule, the reward-offer rule and the date and time helpers.
#include <cmath>
#include <cstdio>

#include "app/Helpers.h"
#include "data/DataManager.h"
#include "platform/core/Clock.h"
#include "platform/storage/KeyValueStore.h"

namespace {

// Limits how often rewards are offered, by a count per day and by the time since earlier offers.
// DailyValue keeps the counts in the store and restarts them when the day changes, while the offer
// times live in m_tRewardCfg and are mirrored to the store. LoadRewardTimes has to fill those
// times before IsRewardOfferAllowed can take earlier runs into account. The check records nothing,
// so an offer that is made must be followed by MarkRewardOffered.
const char* const kKeyLastFreePropDlg = "LastFreePropDlg";
const char* const kKeyFreePropDlgPop = "FreePropDlgPop";
const char* const kKeyLastFreeSkinDlg = "LastFreeSkinDlg";
const char* const kKeyFreeSkinDlgPop = "FreeSkinDlgPop";
const char* const kKeyLastFreeGoldDlg = "LastFreeGoldDlg";
const char* const kKeyFreeGoldDlgPop = "FreeGoldDlgPop";
const char* const kKeyStoreVideoLimitDay = "StoreVideoLimit_Day";
const char* const kKeyStoreVideoLimit = "StoreVideoLimit";

const char* const kKeyRewardPropTmLast = "fRewardPropTmLast";
const char* const kKeyRewardGoldTmLast = "fRewardGoldTmLast";
const char* const kKeyRewardSkinTmLast = "fRewardSkinTmLast";
const char* const kKeyRewardAllTmLast = "fRewardAllTmLast";

// So far before any current time that the interval tests pass when no offer has been recorded; it
// matches the initial values in tagRewardCfg.
const float kNoRewardTime = -999999.f;
const int kStoreVideosPerDay = 5;
// Far above the daily maximum for skins, so the count test in IsRewardOfferAllowed fails.
const int kAllSkinsOwned = 99999;

pf::KeyValueStore& Store() {
    return pf::KeyValueStore::getInstance();
}

// A value that starts afresh on every new day of the month. Only the day is
// compared, so it also resets when the device's date moves back.
struct DailyValue {
    const char* dayKey;
    const char* valueKey;
    int resetValue;

    int Get() const {
        int today = DataManager::GetTodayDate();
        // A missing day reads as 0, which is no day of the month, so the first query also goes
        // through the reset. Even a plain query can therefore write to the store.
        if (Store().getIntegerForKey(dayKey, 0) != today) {
            Store().setIntegerForKey(dayKey, today);
            Store().setIntegerForKey(valueKey, resetValue);
        }
        return Store().getIntegerForKey(valueKey, resetValue);
    }
    // Going through Get first applies a pending reset: with 4 left from yesterday and a reset
    // value of 0, Update(1) stores 1, not 5.
    void Update(int delta) const { Store().setIntegerForKey(valueKey, AddClamped(Get(), delta)); }
};

const DailyValue kFreePropDlg{kKeyLastFreePropDlg, kKeyFreePropDlgPop, 0};
const DailyValue kFreeSkinDlg{kKeyLastFreeSkinDlg, kKeyFreeSkinDlgPop, 0};
const DailyValue kFreeGoldDlg{kKeyLastFreeGoldDlg, kKeyFreeGoldDlgPop, 0};
// Unlike the three offer counts, this one starts at 5 and stands for what is left, so using up a
// video takes a negative delta.
const DailyValue kStoreVideoLimit{kKeyStoreVideoLimitDay, kKeyStoreVideoLimit, kStoreVideosPerDay};

void UpdateRewardTime(float& field, const char* key, bool now) {
    if (now) {
        // The field receives the rounded float, and the same value is stored, so a reload gives
        // what memory held. For example, 1700000100 becomes 1700000128, the nearest multiple of
        // 128.
        field = static_cast<float>(DataManager::GetTimestamps());
        Store().setFloatForKey(key, field);
    } else {
        field = Store().getFloatForKey(key, kNoRewardTime);
    }
}

}  // namespace

int DataManager::GetFreePropDlgCt() {
    return kFreePropDlg.Get();
}
int DataManager::GetFreeGoldDlgCt() {
    return kFreeGoldDlg.Get();
}

int DataManager::GetFreeSkinDlgCt() {
    bool anyLeft = false;
    // Stops at the first skin not owned; only a full pass over all ids leaves anyLeft false.
    for (int id = 1; id <= GetBallCt() && !anyLeft; ++id) anyLeft = !GetBallBuyState(id);
    if (!anyLeft) return kAllSkinsOwned;
    return kFreeSkinDlg.Get();
}

void DataManager::UpdateFreePropDlgCt(int delta) {
    kFreePropDlg.Update(delta);
}
void DataManager::UpdateFreeGoldDlgCt(int delta) {
    kFreeGoldDlg.Update(delta);
}
// Changes the stored count directly rather than through GetFreeSkinDlgCt, so the 99999 marker is
// never added to or saved.
void DataManager::UpdateFreeSkinDlgCt(int delta) {
    kFreeSkinDlg.Update(delta);
}

int DataManager::GetStoreVideoLimit() {
    return kStoreVideoLimit.Get();
}
void DataManager::UpdateStoreVideoLimit(int delta) {
    kStoreVideoLimit.Update(delta);
}

// Changes made through this pointer take effect in the next IsRewardOfferAllowed call, but are not
// written to the store.
tagRewardCfg* DataManager::GetRewardCfg() {
    return &m_tRewardCfg;
}

void DataManager::UpdateRewardPropLastTm(bool now) {
    UpdateRewardTime(m_tRewardCfg.fRewardPropTmLast, kKeyRewardPropTmLast, now);
}
void DataManager::UpdateRewardGoldLastTm(bool now) {
    UpdateRewardTime(m_tRewardCfg.fRewardGoldTmLast, kKeyRewardGoldTmLast, now);
}
void DataManager::UpdateRewardSkinLastTm(bool now) {
    UpdateRewardTime(m_tRewardCfg.fRewardSkinTmLast, kKeyRewardSkinTmLast, now);
}
void DataManager::UpdateRewardAllLastTm(bool now) {
    UpdateRewardTime(m_tRewardCfg.fRewardAllTmLast, kKeyRewardAllTmLast, now);
}

void DataManager::LoadRewardTimes() {
    UpdateRewardPropLastTm(false);
    UpdateRewardGoldLastTm(false);
    UpdateRewardSkinLastTm(false);
    UpdateRewardAllLastTm(false);
}

bool DataManager::IsRewardOfferAllowed(eRewardKind kind) {
    const tagRewardCfg& cfg = m_tRewardCfg;
    int count = 0, dayMax = 0;
    float last = 0.f, interval = 0.f;
    switch (kind) {
        case REWARD_PROP:
            count = GetFreePropDlgCt(), dayMax = cfg.nPropDayMax;
            last = cfg.fRewardPropTmLast, interval = cfg.fPropInterval;
            break;
        case REWARD_GOLD:
            count = GetFreeGoldDlgCt(), dayMax = cfg.nGoldDayMax;
            last = cfg.fRewardGoldTmLast, interval = cfg.fGoldInterval;
            break;
        case REWARD_SKIN:
            count = GetFreeSkinDlgCt(), dayMax = cfg.nSkinDayMax;
            last = cfg.fRewardSkinTmLast, interval = cfg.fSkinInterval;
            break;
        default:
            return false;
    }
    // In 32-bit floats on purpose: the stored times have 128 s steps, and the
    // intervals are measured on that same grid.
    float now = static_cast<float>(GetTimestamps());
    // On the 128 s grid a 600 s interval is met at a difference of 640, since 512 is too short.
    // Because both ends are rounded, that can be anywhere from about 512 to 768 real seconds. If
    // the clock is set back behind the last offer, the difference is negative and no offer is
    // allowed.
    float sinceKind = now - last;
    float sinceAny = now - cfg.fRewardAllTmLast;
    // The day maximum is inclusive: with 5, counts 0 to 5 pass, so a sixth offer can still be
    // made.
    return count <= dayMax && sinceKind >= interval && sinceAny >= cfg.fAllInterval;
}

void DataManager::MarkRewardOffered(eRewardKind kind) {
    switch (kind) {
        case REWARD_PROP:
            UpdateFreePropDlgCt(1);
            UpdateRewardPropLastTm(true);
            break;
        case REWARD_GOLD:
            UpdateFreeGoldDlgCt(1);
            UpdateRewardGoldLastTm(true);
            break;
        case REWARD_SKIN:
            UpdateFreeSkinDlgCt(1);
            UpdateRewardSkinLastTm(true);
            break;
        default:
            // An unknown kind leaves before the shared time is touched, so it cannot delay real
            // offers.
            return;
    }
    // The shared time holds back the other kinds too: after a gold offer, prop and skin offers
    // also wait for fAllInterval.
    UpdateRewardAllLastTm(true);
}

int64_t DataManager::GetTimestamps() {
    // floor rounds down on both sides of the epoch, where a bare cast would round negative times
    // towards zero.
    return static_cast<int64_t>(std::floor(pf::Clock::now()));
}

int DataManager::GetTodayDate() {
    return pf::Clock::localTime(pf::Clock::now()).tm_mday;
}

int DataManager::GetLocationDate() {
    std::tm t = pf::Clock::localTime(pf::Clock::now());
    // tm_year counts from 1900 and tm_mon from 0, so 100, 1 and 9 give 20000209. Results compare
    // in calendar order.
    return (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
}

std::string DataManager::FormatTimer(float seconds) {
    // A countdown that overshoots shows 00:00; NaN and huge values must not reach the int cast.
    long long t = 0;
    // As a float this limit is 2147483648. NaN fails both comparisons and leaves t at 0, while
    // fractions are cut off, so 59.9 shows as 00:59.
    if (seconds >= 2147483647.f)
        t = 2147483647;
    else if (seconds > 0.f)
        t = static_cast<long long>(seconds);
    // The largest t prints as "35791394:07", well within the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", t / 60, t % 60);
    return text;
}
