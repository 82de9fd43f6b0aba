#pragma once
// What the host app's three answers do in the game. The phone's exported JNI
// functions (host/JniEntry.h) and the desktop stand-in both come here. Each
// runs on the game's main thread: at once when called there, else queued for
// the start of the next frame, so a host that answers from another thread
// never races the store and the dialogs.

namespace native_entry {

/// "videoOK": the rewarded video was watched to the end.
void VideoOK();
/// "BuyCoinSuccessd": the purchase or host action number succeeded.
void BuyCoinSuccessd(int number);
/// "MySignInSuccessd": the player signed in to the leaderboard; the host gets the number of cleared levels.
void MySignInSuccessd();

}  // namespace native_entry
