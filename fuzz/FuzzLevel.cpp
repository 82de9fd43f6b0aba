// A level file from the input, loaded by the game scene and played briefly:
// the autopilot launches and steers, both prop buttons are pressed mid-flight,
// and the field is drawn.
#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "fuzz/FuzzGame.h"
#include "game/GamePlayTest.h"
#include "platform/core/Random.h"
#include "tests/support/Autopilot.h"
#include "tests/support/Driver.h"

namespace {
// Level 3: no tutorial overlay and no prop selection dialog before the round.
constexpr int kLevel = 3;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    test::Driver& game = fuzz::Game();
    fuzz::WriteAsset("data/3.json", data, size);
    pf::Random::seed(static_cast<uint32_t>(size));
    DataManager* dm = DataManager::GetInstance();
    dm->SetGameMode(MODE_NORMAL);
    dm->SetCurLevel(kLevel);
    SwitchScene(GamePlayTest::createScene());
    game.step(1);
    if (!game.game()) return 0;

    test::Autopilot pilot(game, 1.2f, 7);
    for (int frame = 0; frame < 90; ++frame) {
        pilot.frame();
        if (frame == 30) game.tap("BtnSplit3");
        if (frame == 50) game.tap("BtnAdd3");
    }
    fuzz::Draw();
    fuzz::Rest();
    return 0;
}
