#pragma once
// What each paid product gives the player. A purchase is credited from this
// table by its number when the host reports its success, whoever asked for it
// and whether or not that screen still waits, so paid money is never lost.
#include <utility>
#include <vector>

#include "data/ItemType.h"
#include "host/EventManager.h"

/// One paid product: its event number, its gold, its props and its analytics token.
struct tagPack {
    eEventType nEvent = EVENT_GOLD_1;
    int nGold = 0;
    std::vector<std::pair<eItemType, int>> vProps;  ///< prop kind and count
    bool bNoviceGift = false;                       ///< the one-time starter bundle
    const char* szToken = "";                       ///< analytics token of this product bought
};

namespace pack_table {

/// The product of a purchase number; null for any number that is no paid product
/// (videos, host actions, numbers the host made up).
const tagPack* Find(int number);
/// The gold of a paid product; 0 for a number that is none.
int GoldOf(eEventType event);
/// Credits a product to the player's data and sends its analytics token.
void Credit(const tagPack& pack);

}  // namespace pack_table
