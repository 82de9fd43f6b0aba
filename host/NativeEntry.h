#pragma once
// The three functions the host app calls back into, named by the JNI
// convention of its two classes. There is no jni.h here, so the JNI
// environment and class arguments have plain stand-in types; they are unused.

extern "C" {

/// The rewarded video was watched to the end.
void Java_com_vantrel_KeshSDK_videoOK(void* env, void* cls);
/// The purchase or host action number succeeded.
void Java_com_vantrel_KeshMainActivity_BuyCoinSuccessd(void* env, void* thiz, int number);
/// The player signed in to the leaderboard: the host gets the number of cleared levels.
void Java_com_vantrel_KeshMainActivity_MySignInSuccessd(void* env, void* thiz);
}
