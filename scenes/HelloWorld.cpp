#include "scenes/HelloWorld.h"

#include <cfloat>
#include <random>
#include <string>

#include "app/ScreenFit.h"
#include "audio/AudioManager.h"
#include "data/DataManager.h"
#include "game/GamePlayTest.h"
#include "host/EventManager.h"
#include "host/HostConfig.h"
#include "host/KeshAdSDK.h"
#include "host/PackTable.h"
#include "i18n/LanguageManager.h"
#include "platform/core/Actions.h"
#include "platform/core/Director.h"
#include "platform/core/Random.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/BitmapText.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Text.h"
#include "scenes/SelectLevel.h"
#include "ui/DailyDlg.h"
#include "ui/RewardDlg.h"
#include "ui/StoreDlg.h"
#include "ui/UIManager.h"

namespace {

// Analytics tokens of the home screen's events (host/HostConfig.h).
const char* const kTokenVideoOffer = host_config::HomeVideoOfferToken();
const char* const kTokenVideoGranted = host_config::HomeVideoGrantedToken();
const char* const kTokenTurntable = host_config::HomeTurntableToken();
const char* const kTokenFirstHome = host_config::FirstHomeToken();

constexpr int kHomeVideoGap = 1801;         // seconds: more than half an hour between home videos
constexpr float kRedDotCheck = 1.f;         // seconds between red-dot checks
constexpr float kDoubleRewardDelay = 0.2f;  // seconds after the double claim's video

// The order matters: UpdateListBtn works by index, taking the first two as one group and the last
// two as another.
const char* const kSideButtons[] = {"BtnGift", "BtnDayReward", "BtnTurntable", "BtnGiftVideo"};

bool IsVideoReady() {
    return EventManager::_obj().IsVideoReady();
}

// Host answers hold the scene weakly: they may come after it was replaced.
// What was earned is then still credited by orphaned (a purchase needs none: the
// event manager credits it); only the scene's show is skipped.
void Request(eEventType event, const std::weak_ptr<pf::Node>& self, void (HelloWorld::*granted)(),
             void (*orphaned)()) {
    // A refused answer runs neither handler. On success exactly one path is taken, so a reward is
    // not credited twice.
    EventManager::_obj().EventTrigger(event, [self, granted, orphaned](eEventType, bool ok) {
        if (!ok) return;
        // The locked pointer keeps the scene alive while its member runs. The static cast relies
        // on self having come from a HelloWorld.
        if (auto s = std::static_pointer_cast<HelloWorld>(self.lock()))
            ((*s).*granted)();
        else if (orphaned)
            orphaned();
    });
}

// The data half of the home video reward; returns the amount to credit.
int GrantHomeVideo() {
    // Does the bookkeeping but leaves the credit to the caller: HomeVideoOrphaned adds the amount
    // itself, while HomeVideoReward hands it to GoldSplash.
    DataManager* dm = DataManager::GetInstance();
    KeshAdSDK::setAdjustEvent(kTokenVideoGranted);
    const int gold = dm->GetPropCt(ITEM_GOLD);  // before anything is credited
    // Starts the waiting time that init checks before it offers the next home video.
    dm->SetLastHomeVideoTime(static_cast<int>(DataManager::GetTimestamps()));
    return HelloWorld::DrawHomeVideoGold(gold);
}

void HomeVideoOrphaned() {
    DataManager::GetInstance()->UpdatePropCt(ITEM_GOLD, GrantHomeVideo());
}

}  // namespace

std::shared_ptr<HelloWorld> HelloWorld::create() {
    return pf::make<HelloWorld>();
}

bool HelloWorld::init() {
    if (!SceneBase::init()) return false;
    setBackgroundColor(pf::Color4B(31, 38, 68, 255));
    DataManager* dm = DataManager::GetInstance();
    dm->SetGameMode(MODE_NORMAL);
    AudioManager::GetInstance().PlayMusic(SCENE_HOME);

    auto root = pf::LayoutLoader::load("res/csb/home.csb");
    m_pRoot = root.get();
    addChild(root);
    root->setContentSize(g_szScreen);
    pf::LayoutLoader::relayout(*root, g_szScreen);

    for (const char* name :
         {"BtnPlay", "BtnLevel", "BtnHard", "BtnGift", "BtnGiftVideo", "BtnDayReward", "BtnTurntable"})
        BindButton(root->getChildByName(name));
    BindButton(root->getChildByPath("Top/BtnGold"));
    m_pGoldText = dynamic_cast<pf::BitmapText*>(root->getChildByPath("Top/BtnGold/Text"));

    const int unlock = dm->GetUnlockLevel(MODE_NORMAL, -1);
    if (pf::Node* gift = root->getChildByName("BtnGift"))
        gift->setVisible(!dm->GetBuyNoviceGift() && unlock > 10);
    if (pf::Node* wheel = root->getChildByName("BtnTurntable")) wheel->setVisible(unlock > 10);
    if (pf::Node* video = root->getChildByName("BtnGiftVideo")) {
        const bool show = unlock > 15 && IsVideoReady() &&
                          DataManager::GetTimestamps() - dm->GetLastHomeVideoTime() >= kHomeVideoGap;
        video->setVisible(show);
        if (show) KeshAdSDK::setAdjustEvent(kTokenVideoOffer);
    }

    m_vListBtn.clear();
    for (const char* name : kSideButtons)
        if (pf::Node* btn = root->getChildByName(name)) m_vListBtn.emplace_back(btn, btn->getPosition());

    pf::KeyValueStore& store = pf::KeyValueStore::getInstance();
    if (pf::Node* bottom = root->getChildByName("Buttom")) {
        const bool redDots = store.getBoolForKey("ShowRedDot", true);
        for (const char* name : {"BtnShop", "BtnBall"}) {
            pf::Node* btn = bottom->getChildByName(name);
            BindButton(btn);
            if (btn && redDots) StartRedDot(btn);
        }
        BindButton(bottom->getChildByName("BtnSet"));
        BindButton(bottom->getChildByName("BtnTest"));
    }

    if (pf::Node* daily = root->getChildByName("BtnDayReward")) {
        if (DataManager::GetTodayDate() == dm->GetLastDayRewardDate() || dm->GetStartCt() < 2) {
            daily->setVisible(false);
        } else {
            if (!store.getBoolForKey("KeyEnterGame", true) && IsVideoReady()) ShowUI(UI_DAILY, true);
            daily->setVisible(true);
        }
    }

    UpdateListBtn();

    if (store.getBoolForKey("1_loadsuc_enter_lv", true)) {
        store.setBoolForKey("1_loadsuc_enter_lv", false);
        KeshAdSDK::setAdjustEvent(kTokenFirstHome);
    }
    return true;
}

void HelloWorld::BindButton(pf::Node* node) {
    // The cast gives null for a null node as well as for one that is not a widget, so callers can
    // pass lookup results unchecked.
    auto* widget = dynamic_cast<pf::Widget*>(node);
    if (!widget) return;
    // Weak: a touch delivered while the scene is being replaced must not reach it.
    std::weak_ptr<pf::Node> self = weak_from_this();
    widget->addTouchEventListener([self](pf::Widget* sender, pf::Widget::TouchEventType type) {
        if (auto s = std::static_pointer_cast<HelloWorld>(self.lock())) s->touchEvent(sender, type);
    });
}

void HelloWorld::StartRedDot(pf::Node* button) {
    pf::Node* dot = button->getChildByName("Dot");
    if (!dot) return;
    // The dot is the dot's own child tree, so the raw pointer lives as long as the action.
    dot->runAction(pf::RepeatForever::create(
        pf::Sequence::create({pf::DelayTime::create(kRedDotCheck),
                              pf::CallFunc::create([dot]() { dot->setVisible(IsVideoReady()); })})));
}

// The repeating check has to stop before the dot is hidden; left running, it would show the dot
// again at the next check with a video ready. Any other action on the dot stops too.
void HelloWorld::HideRedDot(pf::Node* button) {
    if (!button) return;
    if (pf::Node* dot = button->getChildByName("Dot")) {
        dot->stopAllActions();
        dot->setVisible(false);
    }
}

// Dialogs opened here report to CallBackPopUI; an answer arriving after the scene is gone is
// dropped.
void HelloWorld::ShowUI(eUIType type, bool animate) {
    std::weak_ptr<pf::Node> self = weak_from_this();
    // A kind that is open already opens nothing; the scene stays as it was.
    UIManager::GetInstance()->ShowUI(this, type, animate, [self](int code) {
        if (auto s = std::static_pointer_cast<HelloWorld>(self.lock())) s->CallBackPopUI(code);
    });
}

void HelloWorld::touchEvent(pf::Widget* sender, pf::Widget::TouchEventType type) {
    // ENDED means a release inside the widget. Sliding off before letting go gives CANCELED, so
    // the button does nothing.
    if (type == pf::Widget::TouchEventType::ENDED) BtnClick(sender);
}

// The node names in the layout are the contract: a button whose name matches no branch plays the
// click sound and does nothing more.
void HelloWorld::BtnClick(pf::Widget* button) {
    if (!button) return;
    AudioManager::GetInstance().PlaySound(AUDIO_BTN, false);
    DataManager* dm = DataManager::GetInstance();
    const std::string& name = button->getName();

    if (name == "BtnPlay") {
        dm->SetGameMode(MODE_NORMAL);
        // Play goes straight to the highest unlocked normal level, skipping the level map. Mode
        // and level are stored before the game scene is created.
        dm->SetCurLevel(dm->GetUnlockLevel(MODE_NORMAL, -1));
        if (auto game = GamePlayTest::create()) SwitchScene(game);
    } else if (name == "BtnLevel") {
        dm->SetGameMode(MODE_NORMAL);
        if (auto map = SelectLevel::create()) SwitchScene(map);
    } else if (name == "BtnHard") {
        // Opens the same SelectLevel as BtnLevel; the mode stored just before is the only
        // difference.
        dm->SetGameMode(MODE_HARD);
        if (auto map = SelectLevel::create()) SwitchScene(map);
    } else if (name == "BtnGold") {
        ShowUI(UI_STORE, false);
    } else if (name == "BtnShop") {
        HideRedDot(button);
        ShowUI(UI_STORE, false);
    } else if (name == "BtnBall") {
        HideRedDot(button);
        ShowUI(UI_STORE, false);
        // Also when the store was open already: it turns to its ball page.
        if (auto* store = dynamic_cast<StoreDlg*>(UIManager::GetInstance()->GetUINode(UI_STORE)))
            store->SwitchTab(SHOP_TAB_BALL);
    } else if (name == "BtnGift") {
        ShowUI(UI_NOVICE_GIFT, true);
    } else if (name == "BtnDayReward") {
        ShowUI(UI_DAILY, true);
    } else if (name == "BtnTurntable") {
        KeshAdSDK::setAdjustEvent(kTokenTurntable);
        ShowUI(UI_TURNTABLE, true);
    } else if (name == "BtnSet") {
        ShowUI(UI_SET, true);
    } else if (name == "BtnGiftVideo") {
        // If the scene is gone when the video is granted, HomeVideoOrphaned pays out in place of
        // HomeVideoReward.
        Request(EVENT_VIDEO, weak_from_this(), &HelloWorld::HomeVideoReward, &HomeVideoOrphaned);
    } else if (name == "BtnTest") {
        std::string path;
        const std::string level = dm->LoadTempLevelData(path);
        (void)level;  // no level under test on this build: show the (empty) path
        // The label is made on the first press and found by name on later ones, so repeated
        // presses change its text instead of stacking labels.
        auto* text = dynamic_cast<pf::Text*>(getChildByName("test"));
        if (!text) {
            auto made = pf::Text::create(path, "", 25.f);
            made->setName("test");
            made->setContentSize(pf::Size(720.f, 100.f));
            made->setPosition(pf::Vec2(g_szScreen.width * 0.5f, 50.f));
            addChild(made, 1);
        } else {
            text->setString(path);
        }
    }
}

void HelloWorld::UpdateListBtn() {
    if (m_vListBtn.size() < 4) return;  // a layout without every side button keeps its places
    // First group: the gift takes slot 0; the daily button slot 0 without it, else slot 1.
    pf::Node* gift = m_vListBtn[0].first;
    pf::Node* daily = m_vListBtn[1].first;
    if (gift->isVisible()) gift->setPosition(m_vListBtn[0].second);
    if (daily->isVisible())
        daily->setPosition(gift->isVisible() ? m_vListBtn[1].second : m_vListBtn[0].second);
    // Second group: the visible ones fill slots 2 and 3 in order.
    size_t slot = 2;
    for (size_t i = 2; i < 4; ++i) {
        if (!m_vListBtn[i].first->isVisible()) continue;
        m_vListBtn[i].first->setPosition(m_vListBtn[slot++].second);
    }
}

void HelloWorld::onKeyReleased(pf::KeyCode key, pf::Event*) {
    if (key != pf::KeyCode::KEY_BACK) return;
    AudioManager::GetInstance().PlaySound(AUDIO_BTN, false);
    // An open dialog takes Back itself; the key reaches the scene over none, or
    // while the last one shrinks away.
    if (UIManager::GetInstance()->AnyUI()) return;
    KeshAdSDK::on_Exit();  // the host decides about leaving the app
}

void HelloWorld::CallBackPopUI(int code) {
    UIManager* ui = UIManager::GetInstance();
    switch (code) {
        case 76:
            ui->HideUI(UI_DAILY, true);
            break;
        case 77:
            ShowDailyReward(DailyDlg::GetPropType(), 1);
            ui->HideUI(UI_DAILY, false);
            break;
        case 78:
            ClaimDailyDouble();
            ui->HideUI(UI_DAILY, false);
            break;
        case 79:
            ui->HideUI(UI_NOVICE_GIFT, true);
            break;
        case 80:
            // The dialog stays open until the purchase is confirmed.
            Request(EVENT_NOVICE_GIFT, weak_from_this(), &HelloWorld::NoviceGiftBought, nullptr);
            break;
        case 92:
        case 93:
            if (pf::Node* daily = m_pRoot ? m_pRoot->getChildByName("BtnDayReward") : nullptr)
                daily->setVisible(false);
            break;
        case 94:
            ui->HideUI(UI_TURNTABLE, true);
            break;
        default:
            SceneBase::CallBackPopUI(code);
            break;
    }
}

void HelloWorld::ShowDailyReward(std::pair<int, int> reward, int multiplier) {
    auto* dlg = dynamic_cast<RewardDlg*>(
        UIManager::GetInstance()->ShowUI(this, UI_REWARD, false, [self = weak_from_this()](int code) {
            if (auto s = std::static_pointer_cast<HelloWorld>(self.lock())) s->CallBackPopUI(code);
        }));
    if (!dlg) return;
    dlg->SetPropType(reward, multiplier);
    // The doubled reward has been paid for with the video: no second double offer.
    if (multiplier > 1) dlg->SetShowDouble(false);
    dlg->ClaimNotice(multiplier);
}

void HelloWorld::ClaimDailyDouble() {
    std::weak_ptr<pf::Node> self = weak_from_this();
    EventManager::_obj().EventTrigger(EVENT_VIDEO, [self](eEventType, bool ok) {
        if (!ok) return;
        // Read once the video is granted and copied into the delayed call, so a change in DailyDlg
        // during the delay does not alter what is paid.
        const std::pair<int, int> reward = DailyDlg::GetPropType();
        // On the director's clock, not the scene's: the paid-for claim must
        // count even if the scene is left during the delay.
        pf::Director::getInstance().getScheduler().schedule(
            [self, reward](float) {
                // The scene is looked up again after the delay, as it may have been replaced
                // meanwhile. When it is alive the reward dialog handles the claim, and the early
                // return keeps the direct credit below from paying a second time.
                if (auto s = std::static_pointer_cast<HelloWorld>(self.lock())) {
                    s->ShowDailyReward(reward, 2);
                    s->UpdateGold();
                    return;
                }
                // With no scene to show a dialog on, the claim is recorded and credited directly
                // at twice the count, so a count of 3 adds 6. An item type of 0 is recorded but
                // credits nothing.
                RewardDlg::RecordDailyClaim();
                if (reward.first != 0)
                    DataManager::GetInstance()->UpdatePropCt(static_cast<eItemType>(reward.first),
                                                             2 * reward.second);
            },
            nullptr, 0.f, 0, kDoubleRewardDelay, "DailyDoubleReward");
    });
}

void HelloWorld::UpdateLanguage() {
    if (!m_pRoot) return;
    LanguageManager::SetLocalText(dynamic_cast<pf::Text*>(m_pRoot->getChildByPath("BtnPlay/Text")), "play");
    LanguageManager::SetLocalText(dynamic_cast<pf::Text*>(m_pRoot->getChildByPath("BtnLevel/Text")),
                                  "select_level");
    LanguageManager::SetLocalText(dynamic_cast<pf::Text*>(m_pRoot->getChildByPath("BtnHard/Text")),
                                  "hard_level");
    LanguageManager::FitCaptionGroups(m_pRoot);
}

int HelloWorld::DrawHomeVideoGold(int gold) {
    std::vector<int> amounts = {20, 30, 40, 50, 60, 70, 80, 90};
    const std::vector<int> extra =
        gold > 299 ? std::vector<int>{20, 30, 40, 50} : std::vector<int>{60, 70, 80, 90};
    amounts.insert(amounts.end(), extra.begin(), extra.end());
    std::uniform_int_distribution<int> pick(0, static_cast<int>(amounts.size()) - 1);
    return amounts[static_cast<size_t>(pick(pf::Random::engine()))];
}

void HelloWorld::HomeVideoReward() {
    GoldSplash(GrantHomeVideo(), nullptr, pf::Vec2(FLT_MAX, FLT_MAX), nullptr);
    if (pf::Node* video = m_pRoot ? m_pRoot->getChildByName("BtnGiftVideo") : nullptr)
        video->setVisible(false);
    UpdateListBtn();
}

void HelloWorld::NoviceGiftBought() {
    // The event manager has credited the gift from its pack table; this shows it.
    if (pf::Node* gift = m_pRoot ? m_pRoot->getChildByName("BtnGift") : nullptr) gift->setVisible(false);
    UpdatePropCt();
    // With the gift hidden above, a visible daily button now moves up into slot 0.
    UpdateListBtn();
    // Passes a closing false that HomeVideoReward leaves out: here the gold has been credited
    // already, there it has not.
    GoldSplash(pack_table::GoldOf(EVENT_NOVICE_GIFT), nullptr, pf::Vec2(FLT_MAX, FLT_MAX), nullptr, false);
    UIManager::GetInstance()->HideUI(UI_NOVICE_GIFT, false);
}
