#include "host/NativeEntry.h"

#include "data/DataManager.h"
#include "host/EventManager.h"
#include "host/HostChannel.h"
#include "host/KeshAdSDK.h"

extern "C" {

void Java_com_vantrel_KeshSDK_videoOK(void*, void*) {
    EventManager::_obj().EventCallBack(EVENT_VIDEO, true);
}

void Java_com_vantrel_KeshMainActivity_BuyCoinSuccessd(void*, void*, int number) {
    EventManager::_obj().PurchaseAnswer(number);
}

void Java_com_vantrel_KeshMainActivity_MySignInSuccessd(void*, void*) {
    if (isDebug) return;
    KeshAdSDK::getChannel().setRankValue(DataManager::GetInstance()->GetUnlockLevelsTotal(), 0);
}
}
