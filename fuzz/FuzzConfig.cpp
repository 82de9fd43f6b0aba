// "data/Config.json" from the input: the catalogue is read again and walked
// through its queries in both modes, and the level map of one mode is opened,
// scrolled and drawn.
#include <vector>

#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "fuzz/FuzzGame.h"
#include "platform/ui/ScrollView.h"
#include "scenes/SelectLevel.h"
#include "tests/support/Driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    test::Driver& game = fuzz::Game();
    fuzz::WriteAsset("data/Config.json", data, size);
    DataManager* dm = DataManager::GetInstance();
    dm->InitLevelData();
    for (eGameMode mode : {MODE_NORMAL, MODE_HARD}) {
        dm->SetGameMode(mode);
        const int last = dm->GetMaxLevel(MODE_CURRENT, -1);
        for (int pack = -1; pack <= 3; ++pack) dm->GetMaxLevel(mode, pack);
        dm->SetCurLevel(last);
        dm->GetNextLevel();
        dm->SetNextLevel();
        dm->SetLastLevel();
        dm->GetUnlockLevelsTotal();
        dm->SetCurLevel(1);
    }
    // The map of one mode an input (by its length): the map is the costly part,
    // and it is drawn from the mode's level counts alone, so a catalogue whose
    // counts the last input had already shows nothing new.
    const eGameMode mode = size % 2 ? MODE_HARD : MODE_NORMAL;
    std::vector<int> counts = {static_cast<int>(mode)};
    for (int pack = -1; pack <= 3; ++pack) counts.push_back(dm->GetMaxLevel(mode, pack));
    static std::vector<int> lastCounts;
    if (counts == lastCounts) return 0;
    lastCounts = counts;
    dm->SetGameMode(mode);
    SwitchScene(SelectLevel::createScene());
    game.step(2);
    if (auto* list = dynamic_cast<pf::ScrollView*>(game.find("sv"))) {
        for (float percent : {0.f, 37.f, 100.f}) {
            list->jumpToPercentVertical(percent);
            game.step(1);
        }
    }
    fuzz::Draw();
    fuzz::Rest();
    return 0;
}
