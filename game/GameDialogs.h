#pragma once
// The game scene's doors to the dialogs and the host's rewarded videos. They
// are kept in one place so the scene's rules read the same whether a dialog
// is on screen or, headless, answered by a test.
#include <functional>

class GamePlayTest;

namespace game_dialogs {

/// Whether the host has a rewarded video ready.
bool IsVideoReady();
/// Asks the host for a rewarded video; done(true) once it was watched.
void RequestVideo(std::function<void(bool)> done);
/// Win dialog over the scene; its result codes go to the scene's CallBackPopUI.
void ShowWin(GamePlayTest& scene);
/// Lose dialog; results to CallBackPopUI.
void ShowLose(GamePlayTest& scene);
/// Relive dialog; results to the scene's ReliveCallBack.
void ShowRelive(GamePlayTest& scene);
/// Closes the relive dialog at once.
void HideRelive();
/// The player gave up the relive: the lose dialog takes its place, its buttons
/// deaf to a tap that was meant for the relive dialog's.
void ReplaceReliveByLose(GamePlayTest& scene);
/// Whether the relive dialog is open (a relive video is wanted only then).
bool ReliveOpen();
/// The prop selection dialog before a level from 6 on; false when there is none,
/// and the round then starts at once.
bool ShowPropSelect(GamePlayTest& scene);

}  // namespace game_dialogs
