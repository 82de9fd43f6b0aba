#include "game/GameDialogs.h"

#include <memory>

#include "game/GamePlayTest.h"
#include "host/EventManager.h"
#include "ui/PopDlgBase.h"
#include "ui/UIManager.h"

namespace game_dialogs {

namespace {

/// Opens type over the scene; its result codes go to handler while the scene lives.
PopDlgBase* Open(GamePlayTest& scene, eUIType type, bool animate, void (GamePlayTest::*handler)(int)) {
    std::weak_ptr<pf::Node> self = scene.weak_from_this();
    return UIManager::GetInstance()->ShowUI(&scene, type, animate, [self, handler](int code) {
        if (auto s = std::static_pointer_cast<GamePlayTest>(self.lock())) ((*s).*handler)(code);
    });
}

}  // namespace

bool IsVideoReady() {
    return EventManager::_obj().IsVideoReady();
}
void RequestVideo(std::function<void(bool)> done) {
    // Callers hold their scene weakly: the answer may come after it is gone.
    EventManager::_obj().EventTrigger(EVENT_VIDEO, [done](eEventType, bool ok) {
        if (done) done(ok);
    });
}
void ShowWin(GamePlayTest& scene) {
    Open(scene, UI_WIN, true, &GamePlayTest::CallBackPopUI);
}
void ShowLose(GamePlayTest& scene) {
    Open(scene, UI_LOSE, true, &GamePlayTest::CallBackPopUI);
}
void ShowRelive(GamePlayTest& scene) {
    Open(scene, UI_RELIVE, true, &GamePlayTest::ReliveCallBack);
}
void HideRelive() {
    UIManager::GetInstance()->HideUI(UI_RELIVE, false);
}
void ReplaceReliveByLose(GamePlayTest& scene) {
    // The lose dialog's video button lies where "Revive" was.
    if (PopDlgBase* lose = Open(scene, UI_LOSE, true, &GamePlayTest::CallBackPopUI)) lose->GuardReplacement();
    HideRelive();
}
bool ReliveOpen() {
    return UIManager::GetInstance()->GetUI(UI_RELIVE);
}
bool ShowPropSelect(GamePlayTest& scene) {
    return Open(scene, UI_PROP, false, &GamePlayTest::CallBackPopUI) != nullptr;
}

}  // namespace game_dialogs
