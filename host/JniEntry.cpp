/*
 * Forwards the host's JNI calls to native_entry; only the purchase number is passed on, and
 * nothing is returned to Java.
 */
#include "host/JniEntry.h"

#include "host/NativeEntry.h"

extern "C" {

JNIEXPORT void JNICALL Java_com_vantrel_KeshSDK_videoOK(JNIEnv*, jclass) {
    native_entry::VideoOK();
}

JNIEXPORT void JNICALL Java_com_vantrel_KeshMainActivity_BuyCoinSuccessd(JNIEnv*, jobject, jint number) {
    native_entry::BuyCoinSuccessd(number);
}

JNIEXPORT void JNICALL Java_com_vantrel_KeshMainActivity_MySignInSuccessd(JNIEnv*, jobject) {
    native_entry::MySignInSuccessd();
}
}
