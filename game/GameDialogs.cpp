#include "game/GameDialogs.h"

#include "game/GamePlayTest.h"

// The dialog framework and the host bridge plug in here. Until they exist the
// host reports no video and the dialogs stay closed, so a lost round rests in
// its lost state and a won one in its won state.
namespace game_dialogs {

bool IsVideoReady() { return false; }
void RequestVideo(std::function<void(bool)> done) {
    if (done) done(false);
}
void ShowWin(GamePlayTest&) {}
void ShowLose(GamePlayTest&) {}
void ShowRelive(GamePlayTest&) {}
void HideRelive() {}
bool ShowPropSelect(GamePlayTest&) { return false; }

}  // namespace game_dialogs
