/*
 * Keeps the paid products in one list, built on first use, and credits a product taken from it.
 * Find returns pointers into that list, which stay valid because it is static and constant; GoldOf
 * reads through Find.
 */
#include "host/PackTable.h"

#include "data/DataManager.h"
#include "host/HostConfig.h"
#include "host/KeshAdSDK.h"

namespace pack_table {
namespace {

const std::vector<tagPack>& Packs() {
    static const std::vector<tagPack> kPacks = [] {
        std::vector<tagPack> packs;
        const int gold[6] = {200, 500, 1330, 2850, 7700, 20000};
        for (int i = 0; i < 6; ++i) {
            tagPack p;
            // Relies on the six gold events having consecutive values: i = 2 gives EVENT_GOLD_1 +
            // 2, with 1330 gold and the token "st3pak".
            p.nEvent = static_cast<eEventType>(EVENT_GOLD_1 + i);
            p.nGold = gold[i];
            p.szToken = host_config::StorePackToken(i);
            packs.push_back(p);
        }
        tagPack gift;
        gift.nEvent = EVENT_NOVICE_GIFT;
        gift.nGold = 400;
        gift.vProps = {{ITEM_PROP_ADD3, 5},
                       {ITEM_PROP_SPLIT, 5},
                       {ITEM_PROP_CONTROL_ADD, 5},
                       {ITEM_PROP_FIRE_BALL, 5},
                       {ITEM_PROP_INFINITE_LIFE, 5}};
        gift.bNoviceGift = true;
        gift.szToken = host_config::NoviceGiftBoughtToken();
        packs.push_back(gift);
        return packs;
    }();
    return kPacks;
}

}  // namespace

const tagPack* Find(int number) {
    for (const tagPack& p : Packs())
        if (p.nEvent == number) return &p;
    return nullptr;
}

int GoldOf(eEventType event) {
    const tagPack* p = Find(event);
    return p ? p->nGold : 0;
}

// Each call credits the whole pack, with no check for a repeat, so call it once per successful
// purchase. In debug the bridge drops the token, but the goods are still credited.
void Credit(const tagPack& pack) {
    DataManager* dm = DataManager::GetInstance();
    KeshAdSDK::setAdjustEvent(pack.szToken);
    if (pack.bNoviceGift) dm->SetBuyNoviceGift(true);
    for (const auto& [item, count] : pack.vProps) dm->UpdatePropCt(item, count);
    if (pack.nGold != 0) dm->UpdatePropCt(ITEM_GOLD, pack.nGold);
}

}  // namespace pack_table
