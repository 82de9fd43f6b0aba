// DataManager: the instance, the inventory and the plain flags and counters.
#include "data/DataManager.h"

#include "app/Helpers.h"
#include "host/KeshAdSDK.h"
#include "platform/storage/KeyValueStore.h"

namespace {

// Keeps the inventory, skins, reward dates and simple flags as one key-value entry each, with no
// copy in memory. Getters supply the default for an entry not yet written, and setters write
// straight through, so a later getter call sees the change. Per-item and per-skin entries get
// their key from a prefix plus a number. These strings and numbers are the save format: changing
// one leaves the values already saved under the old key unread.
const char* const kKeyProp = "m_sKeyProp";  // + eItemType value
const char* const kKeyBallUsedID = "m_sKeyBallUsedID";
const char* const kKeyBallBuy = "m_sKeyBallBuy";  // + skin id
const char* const kKeyDayRewardDate = "m_sKeyDayRewardDate";
const char* const kKeyDayRewardCt = "m_sKeyDayRewardCt";
const char* const kKeyTurntableTime = "m_sKeyTurntableTime";
const char* const kKeyHomeVideoTime = "m_sKeyHomeVideoTime";
const char* const kKeyShakeMode = "m_sKeyShakeMode";
const char* const kKeyRateDlg = "rate_dlg";
const char* const kKeyStartCt = "start_ct";
const char* const kKeyBuyNoviceGift = "BuyNoviceGift";

// Skin ids run from 1 to this number; the search for a skin not yet owned in GetFreeSkinDlgCt
// stops here.
const int kBallCt = 40;

pf::KeyValueStore& Store() {
    return pf::KeyValueStore::getInstance();
}

}  // namespace

// A function-local static is built on the first call, and the language makes that construction
// happen once even with several threads.
DataManager* DataManager::GetInstance() {
    static DataManager instance;
    return &instance;
}

// The starting stock is returned but not stored, so it counts as a default until UpdatePropCt
// first writes the entry. A stored 0 is still a stored value and does not bring the starting stock
// back.
int DataManager::GetPropCt(eItemType item) {
    std::string key = kKeyProp + to_stringEx(item);
    // Ask the host for its package name only when the default is needed.
    if (Store().hasKey(key)) return Store().getIntegerForKey(key, 0);
    bool testBuild = KeshAdSDK::getPackName() == BF_TEST_PACKAGE_ID;
    if (item == ITEM_GOLD) return testBuild ? 9999 : 100;
    return testBuild ? 99 : 3;
}

// Starts from GetPropCt so that the first change includes the starting stock: outside the test
// package, gold begins at 100, and a delta of 50 stores 150.
void DataManager::UpdatePropCt(eItemType item, int delta) {
    Store().setIntegerForKey(kKeyProp + to_stringEx(item), AddClamped(GetPropCt(item), delta));
}

std::string DataManager::GetSpriteFromProp(eItemType item) {
    switch (item) {
        case ITEM_PROP_SPLIT:
            return "Split.png";
        case ITEM_PROP_ADD3:
            return "Ball3.png";
        case ITEM_PROP_PROTECT:
            return "BProtect.png";
        case ITEM_PROP_LIFE:
            return "Life.png";
        case ITEM_PROP_INFINITE_LIFE:
            return "InfiniteLife.png";
        case ITEM_PROP_CONTROL_ADD:
            return "ControlAdd.png";
        case ITEM_PROP_FIRE_BALL:
            return "FireBall.png";
        case ITEM_GOLD:
            return "Gold.png";
        default:
            return "";
    }
}

int DataManager::GetBallCt() {
    return kBallCt;
}

// Skin 1 is in use until another choice has been stored.
int DataManager::GetBallDefualtUsed() {
    return Store().getIntegerForKey(kKeyBallUsedID, 1);
}
void DataManager::SetBallDefualtUsed(int id) {
    Store().setIntegerForKey(kKeyBallUsedID, id);
}

bool DataManager::GetBallBuyState(int id) {
    return Store().getBoolForKey(kKeyBallBuy + to_stringEx(id), false);
}
void DataManager::SetBallBuyState(int id, bool owned) {
    Store().setBoolForKey(kKeyBallBuy + to_stringEx(id), owned);
}

// -1 matches no day of the month, so a save without a claim cannot look as if today's reward was
// taken.
int DataManager::GetLastDayRewardDate() {
    return Store().getIntegerForKey(kKeyDayRewardDate, -1);
}
void DataManager::SetLastDayRewardDate(int day) {
    Store().setIntegerForKey(kKeyDayRewardDate, day);
}

int DataManager::GetClaimDayRewardCt() {
    // A damaged save's position outside the cycle starts the cycle again.
    const int k = Store().getIntegerForKey(kKeyDayRewardCt, 0);
    // Positions 0 to 6 pass unchanged; -2 or 9 reads as 0, without rewriting the stored value.
    return k < 0 || k > 6 ? 0 : k;
}
void DataManager::SetClaimDayRewardCt(int count) {
    // Storing 6 keeps the seventh position, while 7 wraps to 0. A negative count is stored as it
    // is and read back as 0 by GetClaimDayRewardCt.
    Store().setIntegerForKey(kKeyDayRewardCt, count > 6 ? 0 : count);
}

// The -1 for no spin yet is a marker, so callers have to tell it apart from a real time.
int DataManager::GetLastTurntableTime() {
    return Store().getIntegerForKey(kKeyTurntableTime, -1);
}
void DataManager::SetLastTurntableTime(int seconds) {
    Store().setIntegerForKey(kKeyTurntableTime, seconds);
}

int DataManager::GetLastHomeVideoTime() {
    return Store().getIntegerForKey(kKeyHomeVideoTime, -1);
}
void DataManager::SetLastHomeVideoTime(int seconds) {
    Store().setIntegerForKey(kKeyHomeVideoTime, seconds);
}

bool DataManager::GetRateState() {
    return Store().getBoolForKey(kKeyRateDlg, false);
}
// Takes no argument because the flag only goes one way here: once set, GetRateState stays true for
// that save.
void DataManager::SetRateState() {
    Store().setBoolForKey(kKeyRateDlg, true);
}

// Returns the number it has just stored, so the first call on a new save gives 1.
int DataManager::UpdateStartCt() {
    int count = AddClamped(GetStartCt(), 1);
    Store().setIntegerForKey(kKeyStartCt, count);
    return count;
}
int DataManager::GetStartCt() {
    return Store().getIntegerForKey(kKeyStartCt, 0);
}

bool DataManager::GetShakeMode() {
    return Store().getBoolForKey(kKeyShakeMode, false);
}
void DataManager::SetShakeMode(bool on) {
    Store().setBoolForKey(kKeyShakeMode, on);
}

bool DataManager::GetBuyNoviceGift() {
    return Store().getBoolForKey(kKeyBuyNoviceGift, false);
}
void DataManager::SetBuyNoviceGift(bool bought) {
    Store().setBoolForKey(kKeyBuyNoviceGift, bought);
}
