/*
 * Lets the player relive or give up before a countdown ends. init builds the dialog and starts the
 * per-frame update, which drains m_fPercent and gives up once it falls below zero. BtnClick
 * handles the two buttons and sets m_bRelive, which update checks first, so a pressed relive
 * freezes the countdown. Button or timeout, the outcome leaves through BtnClickCB as one of two
 * codes.
 */
#include "ui/ReliveDlg.h"

#include <algorithm>
#include <vector>

#include "app/Helpers.h"
#include "data/DataManager.h"
#include "host/HostConfig.h"
#include "host/KeshAdSDK.h"
#include "i18n/LanguageManager.h"
#include "platform/render/ProgressTimer.h"
#include "platform/render/Sprite.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Text.h"

namespace {

constexpr int kCodeGiveUp = 90;
constexpr int kCodeRelive = 91;
constexpr char kLayout[] = "res/csb/relive.csb";

}  // namespace

ReliveDlg::~ReliveDlg() = default;

std::string ReliveDlg::ReliveCountKey(int date) {
    return "vantrel_" + std::to_string(date) + "_count";
}

bool ReliveDlg::init() {
    if (!PopDlgBase::init()) return false;
    KeshAdSDK::setAdjustEvent(host_config::ReliveOfferToken());

    m_bRelive = false;
    PopDlgBase::AddCsb(kLayout);
    std::vector<pf::Node*> buttons;
    for (const char* name : {"BtnRelive", "BtnSkip"}) {
        auto* button = m_pRoot->getChildByName<pf::Widget>(name);
        BindButton(button);
        buttons.push_back(button);
    }
    BtnAnimation(buttons);

    // The ring is the layout's sprite drawn by a radial timer in its place.
    auto* circle = dynamic_cast<pf::Sprite*>(m_pRoot->getChildByPath("Circle"));
    if (circle && circle->getParent()) {
        // A shared pointer is taken because the timer draws with this very sprite, which then
        // leaves the tree below. Place, scale, name and z-order are copied first, so the ring
        // looks the same and can still be found as "Circle".
        auto sprite = std::static_pointer_cast<pf::Sprite>(circle->getSharedPtr());
        std::shared_ptr<pf::ProgressTimer> timer = pf::ProgressTimer::create(sprite);
        if (timer) {
            timer->setName("Circle");
            timer->setPosition(circle->getPosition());
            timer->setScale(circle->getScaleX(), circle->getScaleY());
            timer->setType(pf::ProgressTimer::Type::RADIAL);
            timer->setPercentage(m_fPercent);
            timer->setReverseDirection(true);
            pf::Node* parent = circle->getParent();
            parent->addChild(timer, circle->getLocalZOrder());
            circle->removeFromParent();
            m_pTimer = timer.get();
        }
    }

    scheduleUpdate();
    return true;
}

void ReliveDlg::update(float dt) {
    // After "BtnRelive" the time stands still, so waiting for the video can't turn into giving up.
    if (m_bRelive) return;
    // At 20 percent per second a frame of 0.05 s takes off 1 percent.
    m_fPercent -= m_fSpeed * dt;
    if (m_pTimer) m_pTimer->setPercentage(m_fPercent);
    if (m_fPercent < 0.f) {
        // Unscheduled before reporting, so the countdown can't give up a second time on the next
        // frame.
        unscheduleUpdate();
        BtnClickCB(kCodeGiveUp);
    }
}

void ReliveDlg::UpdateLanguage() {
    if (!m_pRoot) return;
    LanguageManager::SetLocalText(dynamic_cast<pf::Text*>(m_pRoot->getChildByPath("BtnRelive/Text")),
                                  "relive");
    LanguageManager::SetLocalText(dynamic_cast<pf::Text*>(m_pRoot->getChildByPath("BtnSkip/Text")),
                                  "no_thanks");
    // What the ring counts down to and what the video gives, before it runs out.
    LanguageManager::SetLocalText(dynamic_cast<pf::Text*>(m_pRoot->getChildByPath("bg/Title")),
                                  "relive_title");
    LanguageManager::SetLocalText(dynamic_cast<pf::Text*>(m_pRoot->getChildByPath("bg/Tip")), "relive_tip");
    LanguageManager::FitCaptionGroups(m_pRoot);
}

void ReliveDlg::BtnClick(pf::Widget* button) {
    PopDlgBase::BtnClick(button);
    const std::string& name = button->getName();
    if (name == "BtnSkip") {
        BtnClickCB(kCodeGiveUp);
    } else if (name == "BtnRelive") {
        m_bRelive = true;
        KeshAdSDK::setAdjustEvent(host_config::ReliveRequestToken());
        pf::KeyValueStore& store = pf::KeyValueStore::getInstance();
        const std::string key = ReliveCountKey(DataManager::GetLocationDate());
        // n is the count before this press, so the ordinal starts at 0: the first press of the day
        // stores 1 and reports ordinal 0. From the fifth press on, ordinal 4 is reported while the
        // stored count goes on.
        const int n = store.getIntegerForKey(key, 0);
        store.setIntegerForKey(key, AddClamped(n, 1));
        KeshAdSDK::setAdjustEvent(host_config::ReliveOrdinalToken(std::min(n, 4)));
        BtnClickCB(kCodeRelive);
    }
}
