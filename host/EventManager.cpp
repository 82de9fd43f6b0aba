#include "host/EventManager.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <utility>

#include "app/SceneBase.h"
#include "host/HostConfig.h"
#include "host/KeshAdSDK.h"
#include "host/PackTable.h"
#include "platform/core/Director.h"
#include "platform/storage/KeyValueStore.h"
#include "ui/StoreDlg.h"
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
    const tagPack* pack = event == EVENT_VIDEO ? nullptr : pack_table::Find(event);
    if (pack && ok) {
        // Paid money is credited here, not by the screen that asked: that screen
        // may be gone, the game may have restarted, or the pack was bought twice.
        KeshAdSDK::setAdjustEvent(host_config::PurchaseDoneToken());
        pf::KeyValueStore& store = pf::KeyValueStore::getInstance();
        const int n = std::max(0, store.getIntegerForKey("vantrelbuycoincount", 0));
        if (n < INT_MAX) store.setIntegerForKey("vantrelbuycoincount", n + 1);
        KeshAdSDK::setAdjustEvent(host_config::PurchaseOrdinalToken(n));
        pack_table::Credit(*pack);
    }
    auto it = m_pending.find(event);
    if (it == m_pending.end() || !it->second) {
        if (pack && ok) ShowCredited();
        return;
    }
    if (pack) {
        // A copy: the callback may trigger again and so replace itself.
        EventCallback callback = it->second;
        callback(event, ok);
        return;
    }
    // Released before the call, so a callback that triggers again keeps its new one.
    EventCallback callback = std::move(it->second);
    m_pending.erase(it);
    callback(event, ok);
}

void EventManager::ShowCredited() {
    // No screen waits for this purchase (a restart, or it was never asked for
    // here): the counters on screen still show what the player has now.
    if (auto* scene = dynamic_cast<SceneBase*>(pf::Director::getInstance().getRunningScene())) {
        scene->UpdateGold();
        scene->UpdatePropCt();
    }
    if (auto* store = dynamic_cast<StoreDlg*>(UIManager::GetInstance()->GetUINode(UI_STORE)))
        store->UpdateGold();
}

bool EventManager::IsHostAction(int number) {
    return number == EVENT_FACEBOOK || number == EVENT_SHARE || pack_table::Find(number) != nullptr;
}

void EventManager::PurchaseAnswer(int number) {
    if (!IsHostAction(number)) {
        // 0 would otherwise answer a rewarded video that nobody watched.
        std::fprintf(stderr,
                     "brickfield: the host reported purchase %d, which the game does not sell; ignored.\n",
                     number);
        return;
    }
    EventCallBack(static_cast<eEventType>(number), true);
}

bool EventManager::IsPending(eEventType event) const {
    return m_pending.count(event) != 0;
}

void EventManager::Clear() {
    m_pending.clear();
}
