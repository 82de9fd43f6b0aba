#pragma once
// The three native methods the host app declares, exported from the phone's
// shared library under their JNI names. Each hands its answer to the game's
// main thread (host/NativeEntry): a host that calls from another thread is
// queued for the next frame instead of racing the store and the dialogs.
#include <jni.h>

extern "C" {

/// com.vantrel.KeshSDK: static native void videoOK() — the rewarded video was watched.
JNIEXPORT void JNICALL Java_com_vantrel_KeshSDK_videoOK(JNIEnv* env, jclass cls);
/// com.vantrel.KeshMainActivity: native void BuyCoinSuccessd(int number) — purchase number succeeded.
JNIEXPORT void JNICALL Java_com_vantrel_KeshMainActivity_BuyCoinSuccessd(JNIEnv* env, jobject thiz,
                                                                         jint number);
/// com.vantrel.KeshMainActivity: native void MySignInSuccessd() — signed in to the leaderboard.
JNIEXPORT void JNICALL Java_com_vantrel_KeshMainActivity_MySignInSuccessd(JNIEnv* env, jobject thiz);
}
