// Controls: the scene's buttons, the Back key and what the dialogs' result
// codes do to the round.
#include "app/ScreenFit.h"
#include "audio/AudioManager.h"
#include "data/DataManager.h"
#include "game/GameDialogs.h"
#include "game/GamePlayTest.h"
#include "scenes/HelloWorld.h"
#include "scenes/SelectLevel.h"
#include "ui/PropDlg.h"
#include "ui/StoreDlg.h"
#include "ui/UIManager.h"

namespace {

/// A new game scene on the current level; the old scene ends at the next frame.
void SwitchToGame() {
    SwitchScene(GamePlayTest::createScene());
}

void SwitchToMap() {
    SwitchScene(SelectLevel::create());
}
void SwitchToHome() {
    SwitchScene(HelloWorld::create());
}

// Dialogs that hold the round while they are open over the scene.
constexpr eUIType kRoundHolders[] = {UI_PAUSE, UI_STORE, UI_BUY_PROP, UI_FREE_PROP, UI_PROP, UI_RELIVE};

/// Opens a dialog that freezes the round; the round runs on if it could not open.
bool OpenFreezing(GamePlayTest& scene, eUIType type, bool animate) {
    scene.GetData().bPause = true;
    std::weak_ptr<pf::Node> self = scene.weak_from_this();
    PopDlgBase* dialog = UIManager::GetInstance()->ShowUI(&scene, type, animate, [self](int code) {
        if (auto s = std::static_pointer_cast<GamePlayTest>(self.lock())) s->CallBackPopUI(code);
    });
    // Nothing would ever clear the flag, and the round would stay frozen.
    if (!dialog) scene.GetData().bPause = false;
    return dialog != nullptr;
}

}  // namespace

void GamePlayTest::BtnClick(pf::Node* button) {
    if (!button || m_data.bWin || m_data.bLose) return;
    AudioManager::GetInstance().PlaySound(AUDIO_BTN);
    const std::string& name = button->getName();
    if (name == "BtnPause") {
        OpenFreezing(*this, UI_PAUSE, true);
    } else if (name == "BtnShop") {
        OpenFreezing(*this, UI_STORE, false);
    } else if (name == "BtnBall") {
        OpenFreezing(*this, UI_STORE, false);
        if (auto* store = dynamic_cast<StoreDlg*>(UIManager::GetInstance()->GetUINode(UI_STORE)))
            store->SwitchTab(SHOP_TAB_BALL);
    } else if (name == "BtnAdd3") {
        PropBtnClick(ITEM_PROP_ADD3);
    } else if (name == "BtnSplit3") {
        PropBtnClick(ITEM_PROP_SPLIT);
    } else if (name == "BtnVideoSkip") {
        std::weak_ptr<pf::Node> self = weak_from_this();
        game_dialogs::RequestVideo([self](bool ok) {
            auto s = std::static_pointer_cast<GamePlayTest>(self.lock());
            // A round that ended meanwhile wants no skip any more.
            if (!s || !ok || s->m_data.bWin || s->m_data.bLose) return;
            // The next removal pass takes the bricks away, each with its drop chance.
            for (const ItemPtr& item : s->m_data.vBrick) item->bDead = true;
            s->CheckWin();
        });
    }
}

void GamePlayTest::onKeyReleased(pf::KeyCode key, pf::Event*) {
    if (key == pf::KeyCode::KEY_LEFT) m_bKeyLeft = false;
    if (key == pf::KeyCode::KEY_RIGHT) m_bKeyRight = false;
    if (m_data.bWin || m_data.bLose) return;
    if (key == pf::KeyCode::KEY_PAUSE) {
        PressPauseButton();  // clicks as the button does
        return;
    }
    // Only Back acts as a button here (it pauses or closes the store); other keys stay silent.
    if (key != pf::KeyCode::KEY_BACK) return;
    // Over a dialog the key is the dialog's (its close or continue button); it
    // reaches the scene only when none is open, or while the last one shrinks away.
    if (UIManager::GetInstance()->AnyUI()) return;
    AudioManager::GetInstance().PlaySound(AUDIO_BTN);  // as the pause button clicks
    OpenFreezing(*this, UI_PAUSE, true);
}

void GamePlayTest::ResumeIfUncovered() {
    UIManager& ui = *UIManager::GetInstance();
    for (eUIType type : kRoundHolders)
        if (ui.GetUI(type)) return;
    m_data.bPause = false;
}

void GamePlayTest::OnOwnDialog(bool covering) {
    if (covering)
        m_data.bPause = true;
    else
        ResumeIfUncovered();
}

void GamePlayTest::OnEnterForeground() {
    // The player was away: a ball flying on at once could be lost before they look.
    if (!m_data.bLaunched || m_data.bWin || m_data.bLose || m_data.bPause) return;
    if (UIManager::GetInstance()->AnyUI()) return;
    OpenFreezing(*this, UI_PAUSE, true);
}

void GamePlayTest::CallBackPopUI(int code) {
    AudioManager::GetInstance().PlaySound(AUDIO_BTN);
    DataManager& dm = *DataManager::GetInstance();
    UIManager& ui = *UIManager::GetInstance();
    switch (code) {
        case 0:  // win: next
            if (dm.GetNextLevel()) {
                dm.SetNextLevel();
                SwitchToGame();
            } else {
                SwitchToMap();
            }
            return;
        case 1:   // win: replay
        case 4:   // pause: replay
        case 98:  // lose: replay
            SwitchToGame();
            return;
        case 2:   // win: home (the level map)
        case 70:  // prop selection closed
            SwitchToMap();
            return;
        case 5:   // pause: home
        case 97:  // lose: home
            SwitchToHome();
            return;
        case 3:  // pause: continue
            ui.HideUI(UI_PAUSE, true);
            m_data.bPause = false;
            return;
        case 9:  // store closed
            // The buy prop dialog's own answer resumes the round.
            if (!ui.GetUI(UI_BUY_PROP)) m_data.bPause = false;
            SceneBase::CallBackPopUI(code);
            return;
        case 71:  // prop selection: continue
            if (auto* dlg = dynamic_cast<PropDlg*>(ui.GetUINode(UI_PROP))) {
                for (const auto& [kind, chosen] : dlg->GetProps())
                    if (chosen) vStartProp.push_back(kind);
            }
            ui.HideUI(UI_PROP, false);
            InitGame();
            UpdateLife();
            UpdateStars();
            UpdateStartProps();
            return;
        case 99: {  // lose: skip the level for a video
            std::weak_ptr<pf::Node> self = weak_from_this();
            const int level = dm.GetCurLevel();
            game_dialogs::RequestVideo([self, level](bool ok) {
                DataManager& data = *DataManager::GetInstance();
                if (!ok || data.GetCurLevel() != level) return;
                // A watched video still opens the next level after the scene is gone.
                data.UpdateUnlockLevel(1);
                if (self.expired()) return;
                data.SetNextLevel();
                SwitchToGame();
            });
            return;
        }
        default:
            if (code >= 24 && code <= 63) {  // a ball skin bought or chosen in the store
                UpdateGold();
                UpdateBallSkin();
                return;
            }
            SceneBase::CallBackPopUI(code);
            return;
    }
}
