#include "host/EventManager.h"

#include <algorithm>
#include <utility>

#include "host/HostConfig.h"
#include "host/KeshAdSDK.h"
#include "platform/core/Director.h"
#include "platform/storage/KeyValueStore.h"
#include "ui/UIManager.h"

EventManager& EventManager::_obj() {
    static EventManager manager;
    return manager;
}

void EventManager::EventTrigger(eEventType event, EventCallback callback) {
    if (callback) {
        m_pending[event] = std::move(callback);
    } else {
        m_pending.erase(event);
    }
    if (event != EVENT_VIDEO) {
        KeshAdSDK::on_BuyCoins(event);
        return;
    }
    if (!KeshAdSDK::hasVideo(std::string())) {
        // The callback stays: a late answer of an earlier play may still come.
        UIManager::GetInstance()->ShowNoVideo(pf::Director::getInstance().getRunningScene());
        return;
    }
    KeshAdSDK::setAdjustEvent(host_config::VideoRequestToken());
    KeshAdSDK::playVideo(std::string());
}

bool EventManager::IsVideoReady() {
    return KeshAdSDK::hasVideo(std::string());
}

void EventManager::EventCallBack(eEventType event, bool ok) {
    auto it = m_pending.find(event);
    if (it == m_pending.end()) return;
    // Released before the call, so a callback that triggers again keeps its new one.
    EventCallback callback = std::move(it->second);
    m_pending.erase(it);
    if (event != EVENT_VIDEO) {
        KeshAdSDK::setAdjustEvent(host_config::PurchaseDoneToken());
        pf::KeyValueStore& store = pf::KeyValueStore::getInstance();
        const int n = std::max(0, store.getIntegerForKey("vantrelbuycoincount", 0));
        store.setIntegerForKey("vantrelbuycoincount", n + 1);
        KeshAdSDK::setAdjustEvent(host_config::PurchaseOrdinalToken(n));
    }
    callback(event, ok);
}

bool EventManager::IsPending(eEventType event) const {
    return m_pending.count(event) != 0;
}

void EventManager::Clear() {
    m_pending.clear();
}
