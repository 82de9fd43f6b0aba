/*
 * Wraps each host answer in a task for the main thread, so game data is read and changed inside
 * the task. The purchase number is captured by value, because the task may outlive the call.
 */
#include "host/NativeEntry.h"

#include "data/DataManager.h"
#include "host/EventManager.h"
#include "host/HostChannel.h"
#include "host/KeshAdSDK.h"
#include "platform/core/MainThread.h"

namespace native_entry {

void VideoOK() {
    pf::MainThread::run([]() { EventManager::_obj().EventCallBack(EVENT_VIDEO, true); });
}

void BuyCoinSuccessd(int number) {
    pf::MainThread::run([number]() { EventManager::_obj().PurchaseAnswer(number); });
}

void MySignInSuccessd() {
    pf::MainThread::run([]() {
        // This calls the channel directly, past the debug checks in KeshAdSDK, so it needs its
        // own.
        if (isDebug) return;
        KeshAdSDK::getChannel().setRankValue(DataManager::GetInstance()->GetUnlockLevelsTotal(), 0);
    });
}

}  // namespace native_entry
