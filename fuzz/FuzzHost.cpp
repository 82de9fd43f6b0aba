// The host's answers in any order and with any number, mixed with what the
// player does: the three native entry points (from the main thread or another),
// events triggered with hostile numbers, the stand-in's overlays answered, taps
// on the buttons that ask the host, Back, frames, and changes of scene.
// Each input starts from a fresh save on the home screen.
#include <filesystem>
#include <system_error>
#include <thread>

#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "fuzz/FuzzGame.h"
#include "game/GamePlayTest.h"
#include "host/EventManager.h"
#include "host/NativeEntry.h"
#include "platform/core/Random.h"
#include "platform/storage/KeyValueStore.h"
#include "scenes/HelloWorld.h"
#include "scenes/SelectLevel.h"
#include "tests/support/Driver.h"
#include "ui/UIManager.h"

namespace {

// Every number the game uses, and 0 (the video's) which no purchase may answer.
const int kNumbers[] = {0, 2, 3, 7, 9, 10, 11, 12, 13, 14};
const char* const kButtons[] = {
    "Buttom/BtnShop",
    "PageGold/BtnGemFromMoney1/BtnBuy",
    "PageGold/BtnGemFromMoney6/BtnBuy",
    "PageGold/BtnGem/BtnBuy",
    "BtnGift",
    "BtnBuy",
    "BtnClose",
    "BtnGiftVideo",
    "Top/BtnPause",
    "BtnRelive",
    "BtnSkip",
    "BtnVideoSkip",
    "BtnClaim",
    "BtnClaim2",
    "Top/BtnShop",
    "BtnSplit3",
    "BtnAdd3",
    "BtnHome",
    "BtnReplay",
    "BtnContinue",
};

int Number(fuzz::Bytes& in) {
    return kNumbers[in.byte() % (sizeof kNumbers / sizeof kNumbers[0])];
}

void FreshStart(test::Driver& game) {
    game.answerVideo(false);
    for (int n : kNumbers) game.answerPurchase(n, false);
    EventManager::_obj().Clear();
    UIManager::GetInstance()->ResetUI();
    // A fresh save in the open file, cheaper than a new file for every input.
    pf::KeyValueStore& store = pf::KeyValueStore::getInstance();
    if (!store.clear()) {
        store.close();
        const std::string save = game.saveDir() + "/" + pf::KeyValueStore::kFileName;
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(save + suffix, ec);
    }
    // What the stand-in and the silent audio recorded for tests would grow input by input.
    game.clearHostLog();
    game.clearAudioLog();
    pf::Random::seed(1);
    SwitchScene(HelloWorld::createScene());
    game.step(1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    test::Driver& game = fuzz::Game();
    FreshStart(game);
    fuzz::Bytes in(data, size);
    // A new scene is the costliest thing an input can do, by an operation, a tap
    // or Back; after the second one a script shows nothing the first two did not
    // (answers arriving for screens that are gone), so it ends there, as it does
    // after 32 operations (Back pressed on the map builds a home scene at once).
    int scenes = 0, ops = 0;
    const pf::Scene* scene = game.scene();
    while (!in.empty() && scenes <= 2 && ops++ < 32) {
        switch (in.byte() % 14) {
            case 0:
                native_entry::VideoOK();
                break;
            case 1:
                native_entry::BuyCoinSuccessd(in.int32());
                break;
            case 2:
                native_entry::BuyCoinSuccessd(Number(in));
                break;
            case 3:
                native_entry::MySignInSuccessd();
                break;
            case 4: {
                const int n = in.byte() & 1 ? Number(in) : in.int32();
                // A reward as the dialogs grant one, held by nothing that can die.
                EventManager::_obj().EventTrigger(static_cast<eEventType>(n), [](eEventType, bool ok) {
                    if (ok) DataManager::GetInstance()->UpdatePropCt(ITEM_GOLD, 20);
                });
                break;
            }
            case 5:
                game.answerVideo(in.byte() & 1);
                break;
            case 6:
                game.answerPurchase(Number(in), in.byte() & 1);
                break;
            case 7:
                game.step(1 + in.byte() % 8);
                break;
            case 8: {
                const int which = in.byte() % 3;
                DataManager::GetInstance()->SetCurLevel(3);
                if (which == 0) SwitchScene(HelloWorld::createScene());
                if (which == 1) SwitchScene(GamePlayTest::createScene());
                if (which == 2) SwitchScene(SelectLevel::createScene());
                game.step(1);
                break;
            }
            case 9: {
                const pf::Vec2 at(in.unit() * g_szScreen.width, in.unit() * g_szScreen.height);
                game.touchDown(at);
                game.step(1);
                game.touchUp(at);
                break;
            }
            case 10:
                game.tap(kButtons[in.byte() % (sizeof kButtons / sizeof kButtons[0])]);
                break;
            case 11:
                game.setHostVideo(in.byte() & 1);
                break;
            case 12: {
                // A host that answers from its own thread: the answer waits for the next frame.
                const int n = Number(in);
                std::thread host([n]() {
                    if (n == 0)
                        native_entry::VideoOK();
                    else
                        native_entry::BuyCoinSuccessd(n);
                });
                host.join();
                break;
            }
            default:
                game.pressBack();
                break;
        }
        if (game.scene() != scene) {
            scene = game.scene();
            ++scenes;
        }
    }
    game.step(2);
    return 0;
}
