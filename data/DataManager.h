#pragma once
// Everything the player keeps between runs, and the catalogue of modes, packs
// and levels. Stored values are read from the key-value store on every query
// and written to it on every change, so a killed app loses nothing; only the
// catalogue, the current position and the four reward times live in memory.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/ItemType.h"

/// The two game modes, and the argument value that stands for the current one.
enum eGameMode : int {
    MODE_NORMAL = 0,
    MODE_HARD = 1,
    MODE_CURRENT = 2,  ///< not a mode: "whichever mode is being played"
};

/// Limits, intervals and last times of the unsolicited rewarded-video offers.
/// Times are epoch seconds held in 32-bit floats (steps of 128 s); intervals in seconds.
struct tagRewardCfg {
    int nPropDayMax = 5;  ///< free-prop offers are made while today's count is at most this
    float fRewardPropTmLast = -999999.f;
    float fPropInterval = 600.f;
    int nGoldDayMax = 5;
    float fRewardGoldTmLast = -999999.f;
    float fGoldInterval = 600.f;
    int nSkinDayMax = 5;
    float fRewardSkinTmLast = -999999.f;
    float fSkinInterval = 600.f;
    float fRewardAllTmLast = -999999.f;  ///< the last offer of any kind
    float fAllInterval = 600.f;
};

/// The three kinds of unsolicited video offers (free prop, free gold, free skin).
enum eRewardKind : int { REWARD_PROP, REWARD_GOLD, REWARD_SKIN };

class DataManager {
public:
    /// The one instance, created on first use.
    static DataManager* GetInstance();

    // --- Inventory ---------------------------------------------------------
    /// Stock of a prop, or the player's gold for ITEM_GOLD.
    int GetPropCt(eItemType item);
    /// Adds delta (may be negative; no bounds) to the stock and stores it.
    void UpdatePropCt(eItemType item, int delta);
    /// Sprite-frame name of a prop or gold; empty for any other kind.
    std::string GetSpriteFromProp(eItemType item);
    /// Number of ball skins (ids 1 to 40).
    int GetBallCt();
    int GetBallDefualtUsed();
    void SetBallDefualtUsed(int id);
    bool GetBallBuyState(int id);
    void SetBallBuyState(int id, bool owned);

    // --- Daily and timed state ---------------------------------------------
    /// Day of the month of the last daily-reward claim, -1 before the first.
    int GetLastDayRewardDate();
    void SetLastDayRewardDate(int day);
    /// Position 0 to 6 in the seven-day cycle.
    int GetClaimDayRewardCt();
    /// A count above 6 is stored as 0: the cycle restarts after the seventh claim.
    void SetClaimDayRewardCt(int count);
    /// Epoch seconds of the last turntable spin, -1 before the first.
    int GetLastTurntableTime();
    void SetLastTurntableTime(int seconds);
    /// Epoch seconds of the last home-screen video reward, -1 before the first.
    int GetLastHomeVideoTime();
    void SetLastHomeVideoTime(int seconds);
    /// Offers of each kind made today (reset on a new day of the month).
    int GetFreePropDlgCt();
    int GetFreeGoldDlgCt();
    /// 99999 when every skin is owned, so that no free-skin offer is made.
    int GetFreeSkinDlgCt();
    void UpdateFreePropDlgCt(int delta);
    void UpdateFreeGoldDlgCt(int delta);
    void UpdateFreeSkinDlgCt(int delta);
    /// Store videos still allowed today (5 on a new day).
    int GetStoreVideoLimit();
    void UpdateStoreVideoLimit(int delta);
    /// The member itself, so callers see the current times.
    tagRewardCfg* GetRewardCfg();
    /// With true, sets that time to now and stores it; with false, reloads it from the store.
    void UpdateRewardPropLastTm(bool now);
    void UpdateRewardGoldLastTm(bool now);
    void UpdateRewardSkinLastTm(bool now);
    void UpdateRewardAllLastTm(bool now);
    /// Whether an offer of kind may be made now: today's count at most the day maximum,
    /// and both that kind's interval and the any-offer interval passed (in float seconds).
    bool IsRewardOfferAllowed(eRewardKind kind);
    /// Records an offer of kind: its day count, its last time, then the any-offer time.
    void MarkRewardOffered(eRewardKind kind);

    // --- Flags and counters --------------------------------------------------
    bool GetRateState();
    /// Stores that the player answered the rating dialog.
    void SetRateState();
    /// Adds one to the start count and returns the new count.
    int UpdateStartCt();
    int GetStartCt();
    bool GetShakeMode();
    void SetShakeMode(bool on);
    bool GetBuyNoviceGift();
    void SetBuyNoviceGift(bool bought);

    // --- Date and time (device clock, local calendar) -------------------------
    /// Seconds since the Unix epoch.
    static int64_t GetTimestamps();
    /// Day of the month, 1 to 31.
    static int GetTodayDate();
    /// year * 10000 + month * 100 + day, the month counted from 1.
    static int GetLocationDate();
    /// Whole seconds as "MM:SS"; the minutes grow past two digits (7505 -> "125:05").
    static std::string FormatTimer(float seconds);

    // --- Level catalogue and progression --------------------------------------
    // A mode of MODE_CURRENT, a pack of -1 and a level of -1 stand for the current one.

    /// Reads the level counts from "data/Config.json", then the four reward times.
    void InitLevelData();
    void SetGameMode(eGameMode mode);
    eGameMode GetGameMode() const;
    void SetCurLevel(int level);
    int GetCurLevel() const;
    /// Levels in a pack; 0 for a pack the catalogue does not hold.
    int GetMaxLevel(eGameMode mode = MODE_CURRENT, int pack = -1) const;
    /// Whether the current level is below the last level of the current pack.
    bool GetNextLevel() const;
    void SetNextLevel();
    /// Whether the current level is above 1.
    bool GetLastLevel() const;
    void SetLastLevel();
    /// Highest playable level of a pack (levels 1 to it are open).
    int GetUnlockLevel(eGameMode mode = MODE_CURRENT, int pack = -1);
    /// After a win or a skip: opens the current level + step if that is further.
    void UpdateUnlockLevel(int step);
    /// Levels cleared over both modes and every pack.
    int GetUnlockLevelsTotal();
    /// Stars of the current level's last win, replacing the earlier value.
    void SetLevelStars(int stars);
    int GetLevelStars(eGameMode mode = MODE_CURRENT, int pack = -1, int level = -1);
    int GetLoseCt(eGameMode mode = MODE_CURRENT, int pack = -1, int level = -1);
    void UpdateLoseCt(int delta, eGameMode mode = MODE_CURRENT, int pack = -1, int level = -1);
    void SetLoseCt(int value, eGameMode mode = MODE_CURRENT, int pack = -1, int level = -1);
    /// A level under test; there is none, so this returns empty data and leaves path alone.
    std::string LoadTempLevelData(std::string& path);
    /// Level files are plain JSON: the data comes back unchanged.
    std::string DecodeXXTea(const std::string& data);

private:
    DataManager() = default;
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    void LoadRewardTimes();
    eGameMode ResolveMode(eGameMode mode) const;
    int ResolvePack(int pack) const;
    int ResolveLevel(int level) const;
    std::string PackKey(const char* prefix, eGameMode mode, int pack) const;
    std::string LevelKey(const char* prefix, eGameMode mode, int pack, int level) const;

    std::map<eGameMode, std::vector<int>> m_mapLevelCt;  // element p - 1: levels in pack p
    eGameMode m_eMode = MODE_NORMAL;
    int m_nPack = 1;  // nothing changes it: pack 1 is the one played
    int m_nLevel = 1;
    tagRewardCfg m_tRewardCfg;
};
