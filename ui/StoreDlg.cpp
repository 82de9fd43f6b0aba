/*
 * Sells gold and ball skins on two pages that share one dialog. init binds the buttons, fills the
 * ball price list and opens the gold page; SwitchTab changes pages and refreshes the balls when
 * theirs appears. touchEvent filters out scrolling and passes real presses to BtnClick, which
 * tells purchases apart by the name of the button's row. Gold and ownership live in DataManager,
 * so each purchase changes it first and then redraws from it. Videos and gold packs are answered
 * later through EventManager, possibly after the dialog has gone.
 */
#include "ui/StoreDlg.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/Helpers.h"
#include "app/SceneBase.h"
#include "data/DataManager.h"
#include "data/ItemType.h"
#include "host/EventManager.h"
#include "host/HostConfig.h"
#include "host/KeshAdSDK.h"
#include "host/PackTable.h"
#include "i18n/LanguageManager.h"
#include "platform/core/Actions.h"
#include "platform/core/Director.h"
#include "platform/render/Sprite.h"
#include "platform/ui/BitmapText.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

namespace {

constexpr char kLayout[] = "res/csb/store2.csb";
constexpr int kCodeClose = 9;
constexpr int kCodeVideoGold = 14;
constexpr int kCodePackFirst = 16;
// Added to the ball's number, so ball 1 reports 24 and ball 39 reports 62, clear of the pack codes
// 16 to 21.
constexpr int kCodeBallBase = 23;
constexpr int kVideoGold = 20;
constexpr int kBallCount = 39;
constexpr int kBallGoldPrice = 100;
constexpr float kBallPageCut = 350.f;  // design units the ball page is shorter than its layout
constexpr float kRowHeight = 128.f;
constexpr float kRowGap = 30.f;
constexpr float kSkinDelay = 0.2f;  // seconds

// i must be 0 to 5; there is no range check. The same index also picks the pack's event and its
// result code, so the order of the names matters.
const char* PackRow(int i) {
    static const char* const kRows[6] = {"BtnGemFromMoney1", "BtnGemFromMoney2", "BtnGemFromMoney3",
                                         "BtnGemFromMoney4", "BtnGemFromMoney5", "BtnGemFromMoney6"};
    return kRows[i];
}

void LoadAll(pf::Node* node, const char* frame) {
    // A missing node or one that isn't a button fails the cast and is skipped, so callers can pass
    // lookup results unchecked.
    if (auto* button = dynamic_cast<pf::Button*>(node)) button->loadTextures(frame, frame, frame);
}

void Show(pf::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// A whole non-negative decimal number, or -1.
int ParseIndex(const std::string& s) {
    // Row names such as "BtnGem6" give -1, and so does an empty name. The limit of three digits
    // keeps atoi far from overflow: "12" gives 12, "1234" gives -1.
    if (s.empty() || s.size() > 3 ||
        !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return std::atoi(s.c_str());
}

}  // namespace

StoreDlg::~StoreDlg() = default;

bool StoreDlg::init() {
    if (!PopDlgBase::init()) return false;
    PopDlgBase::AddCsb(kLayout);

    m_pGoldText = dynamic_cast<pf::BitmapText*>(m_pRoot->getChildByPath("bg/BtnGold/Text"));
    for (const char* path : {"bg/BtnGold", "BtnTabGold", "BtnTabBall", "BtnClose", "PageGold/BtnGem/BtnBuy"})
        BindButton(dynamic_cast<pf::Widget*>(m_pRoot->getChildByPath(path)));
    // The buy buttons of the packs share one name, so each is reached through its row.
    for (int i = 0; i < 6; ++i)
        BindButton(dynamic_cast<pf::Widget*>(
            m_pRoot->getChildByPath(std::string("PageGold/") + PackRow(i) + "/BtnBuy")));
    if (pf::Node* close = m_pRoot->getChildByName("BtnClose")) {
        std::vector<pf::Node*> buttons{close};
        BtnAnimation(buttons);
    }

    // Entry n - 1 belongs to ball n: ball 1 is free, 2 to 6 cost a video and 7 to 39 cost 100
    // gold. Clearing first keeps that match if init runs again.
    m_vecBall.clear();
    m_vecBall.emplace_back(BALL_PRICE_FREE, 0);
    for (int n = 2; n <= 6; ++n) m_vecBall.emplace_back(BALL_PRICE_VIDEO, 0);
    for (int n = 7; n <= kBallCount; ++n) m_vecBall.emplace_back(BALL_PRICE_GOLD, kBallGoldPrice);

    if (auto* page = m_pRoot->getChildByName<pf::ScrollView>("PageBall")) {
        pf::Size inner = page->getInnerContainerSize();
        // Positions are measured from the bottom, so a shorter page needs its items lowered by the
        // same amount to keep their distance from the top. An item at 1000 on a page 2000 high
        // moves to 650 on one of 1650, still 1000 below the top.
        inner.height -= kBallPageCut;
        page->setInnerContainerSize(inner);
        for (int n = 1; n <= kBallCount; ++n) {
            pf::Node* item = page->getChildByName(std::to_string(n));
            if (!item) continue;
            BindButton(item->getChildByName<pf::Widget>("BtnBuy"));
            item->setPositionY(item->getPositionY() - kBallPageCut);
        }
        // The layout has an item past the end of the price list; left visible, it would be a ball
        // with no entry.
        Show(page->getChildByName("40"), false);
        page->jumpToTop();
    }

    SwitchTab(SHOP_TAB_GOLD);
    UpdateGold();
    UpdateListBtn();
    return true;
}

// The tab is recorded even without a layout. The ball page is redrawn each time it is opened,
// since init doesn't fill it and gold or ownership may have changed meanwhile.
void StoreDlg::SwitchTab(eShopTab tab) {
    m_eTab = tab;
    if (!m_pRoot) return;
    const bool gold = tab == SHOP_TAB_GOLD;
    if (!gold) KeshAdSDK::setAdjustEvent(host_config::StoreBallPageToken());
    Show(m_pRoot->getChildByName("PageGold"), gold);
    Show(m_pRoot->getChildByName("PageBall"), !gold);
    LoadAll(m_pRoot->getChildByName("BtnTabGold"), gold ? "ShopTabActive.png" : "ShopTabHide.png");
    LoadAll(m_pRoot->getChildByName("BtnTabBall"), gold ? "ShopTabHide.png" : "ShopTabActive.png");
    if (!gold) UpdateBall();
}

void StoreDlg::UpdateGold() {
    if (m_pGoldText) m_pGoldText->setString(to_stringEx(DataManager::GetInstance()->GetPropCt(ITEM_GOLD)));
}

// Decides whether the free-gold row is on offer, then stacks the rows from the top. It runs again
// after a video or a pack, because the day's limit or the video's readiness may have changed.
void StoreDlg::UpdateListBtn() {
    auto* page = m_pRoot ? m_pRoot->getChildByName<pf::ScrollView>("PageGold") : nullptr;
    if (!page) return;
    if (pf::Node* gem = page->getChildByName("BtnGem")) {
        // The row needs both a remaining view and a ready video. The offer is reported only when
        // both hold, and the number shown is the views left.
        const int left = DataManager::GetInstance()->GetStoreVideoLimit();
        if (left < 1) {
            gem->setVisible(false);
        } else if (EventManager::_obj().IsVideoReady()) {
            KeshAdSDK::setAdjustEvent(host_config::StoreGoldVideoOfferToken());
            if (auto* num = dynamic_cast<pf::BitmapText*>(gem->getChildByPath("BtnBuy/Limit/Num")))
                num->setString(std::to_string(left));
        } else {
            gem->setVisible(false);
        }
    }

    std::vector<pf::Node*> rows;
    pf::Node* gem = page->getChildByName("BtnGem");
    // Hidden rows are left out of the list, so the ones below move up instead of leaving a gap.
    if (gem && gem->isVisible()) rows.push_back(gem);
    for (int i = 0; i < 6; ++i)
        if (pf::Node* row = page->getChildByName(PackRow(i))) rows.push_back(row);
    // The aim line's row follows the packs: laid out apart, it lay over the last one.
    if (pf::Node* aim = page->getChildByName("BtnAim"); aim && aim->isVisible()) rows.push_back(aim);

    const float k = static_cast<float>(rows.size());
    // There is a gap above, below and between the rows: seven rows need 128 * 7 + 30 * 8 = 1136.
    // The height never drops below the visible page, so a short list still starts at its top.
    const float height = std::max(kRowHeight * k + kRowGap * (k + 1.f), page->getContentSize().height);
    page->setInnerContainerSize(pf::Size(page->getInnerContainerSize().width, height));
    // With a height of 1136 the first row's position is 1136 - 30 - 64 = 1042, and each further
    // row sits 158 lower, which puts the seventh at 94.
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i]->setPositionY(height - kRowGap - kRowHeight / 2.f -
                              (kRowHeight + kRowGap) * static_cast<float>(i));
    page->jumpToTop();
}

void StoreDlg::UpdateBall() {
    auto* page = m_pRoot ? m_pRoot->getChildByName("PageBall") : nullptr;
    if (!page) return;
    DataManager* data = DataManager::GetInstance();
    const int used = data->GetBallDefualtUsed();
    for (int n = 1; n <= static_cast<int>(m_vecBall.size()); ++n) {
        pf::Node* item = page->getChildByName(std::to_string(n));
        if (!item) continue;
        if (auto* ball = item->getChildByName<pf::Sprite>("Ball")) {
            ball->setTexture("img/Big/Ball/big_ball_" + std::to_string(n) + ".png");
            ball->setPosition(pf::Vec2(100.f, 170.f));
            ball->setScale(0.6f);
        }
        pf::Node* buy = item->getChildByName("BtnBuy");
        if (!buy) continue;
        auto* select = buy->getChildByName<pf::Text>("Select");
        auto* num = buy->getChildByName<pf::BitmapText>("Num");
        pf::Node* gold = buy->getChildByName("Gold");
        const eShopBallPrice kind = m_vecBall[n - 1].first;
        const char* frame = "ShopBallSelect.png";
        // The first matching state wins: in use, then owned or free, then its price. A bought gold
        // ball thus shows "select" and no longer its price, and the ball in use is marked whatever
        // it cost. key stays null just for balls that still have to be paid for.
        const char* key = nullptr;  // the "Select" caption, when shown
        if (n == used) {
            key = "select_active";
        } else if (data->GetBallBuyState(n) || kind == BALL_PRICE_FREE) {
            key = "select";
        } else if (kind == BALL_PRICE_GOLD) {
            frame = "ShopBallPrice.png";
        } else {
            frame = "ShopBallVideo.png";
        }
        LoadAll(buy, frame);
        Show(select, key != nullptr);
        if (key) LanguageManager::SetLocalText(select, key);
        // The caption and the price share the button, so one of them is hidden whenever the other
        // shows; a video ball shows neither, only its frame.
        const bool priced = !key && kind == BALL_PRICE_GOLD;
        Show(num, priced);
        if (priced && num) num->setString(std::to_string(m_vecBall[n - 1].second));
        Show(gold, priced);
    }
}

void StoreDlg::UpdateLanguage() {
    if (!m_pRoot) return;
    auto text = [this](const char* path) { return dynamic_cast<pf::Text*>(m_pRoot->getChildByPath(path)); };
    LanguageManager::SetLocalText(text("bg/Text"), "shop");
    LanguageManager::SetLocalText(text("BtnTabGold/Text"), "gem");
    LanguageManager::SetLocalText(text("BtnTabBall/Text"), "ball");
    LanguageManager::SetLocalText(text("PageGold/BtnAim/Text"), "aim");
    LanguageManager::SetLocalText(text("PageGold/BtnGem/Tag/Text"), "free");
    LanguageManager::FitCaptionGroups(m_pRoot);
}

void StoreDlg::touchEvent(pf::Widget* sender, pf::Widget::TouchEventType type) {
    if (!sender) return;
    // World height is used because scrolling moves the container, not the button within it: the
    // button's own position would stay the same and hide the movement.
    auto worldY = [sender]() {
        pf::Node* parent = sender->getParent();
        return parent ? parent->convertToWorldSpace(sender->getPosition()).y : sender->getPositionY();
    };
    if (type == pf::Widget::TouchEventType::BEGAN) {
        // Remembered at the press so that the release can tell how far the list has travelled
        // under the finger.
        m_fPressY = worldY();
    } else if (type == pf::Widget::TouchEventType::ENDED) {
        // The distance counts in both directions, and a movement of exactly the tolerance is still
        // a press.
        if (std::abs(worldY() - m_fPressY) > m_fPressTolerance) return;  // the list was scrolled
        BtnClick(sender);
    }
}

// For gold that nobody has added to the stock yet, such as the video's reward.
void StoreDlg::CreditGold(int amount, pf::Node* row) {
    FlyGold(amount, row, true);
}

// For gold already in the stock, such as a pack: the coins fly, but the amount isn't added again.
void StoreDlg::ShowCredited(int amount, pf::Node* row) {
    FlyGold(amount, row, false);
}

// credit decides whether the splash also adds the gold or merely shows it. Without a running scene
// there is nothing to fly, so the amount is added here if needed and the counter is refreshed at
// once.
void StoreDlg::FlyGold(int amount, pf::Node* row, bool credit) {
    auto* scene = dynamic_cast<SceneBase*>(pf::Director::getInstance().getRunningScene());
    if (!scene) {
        if (credit) DataManager::GetInstance()->UpdatePropCt(ITEM_GOLD, amount);
        UpdateGold();
        return;
    }
    // The coins start at the row's title, in world coordinates. Without a row or title, FLT_MAX
    // stands in for the position.
    pf::Node* title = row ? row->getChildByName("Title") : nullptr;
    const pf::Vec2 from = title && title->getParent()
                              ? title->getParent()->convertToWorldSpace(title->getPosition())
                              : pf::Vec2(FLT_MAX, FLT_MAX);
    // The coins carry whole shares of the amount; the counter ends on the exact gold.
    std::weak_ptr<StoreDlg> self = std::static_pointer_cast<StoreDlg>(getSharedPtr());
    scene->GoldSplash(
        amount, m_pGoldText, from,
        [self]() {
            // The splash may end after the store has closed, so the counter is touched only while
            // the dialog lives.
            if (auto dlg = self.lock()) dlg->UpdateGold();
        },
        credit);
}

void StoreDlg::BtnClick(pf::Widget* button) {
    PopDlgBase::BtnClick(button);
    const std::string& name = button->getName();
    // The parent's name tells the buy buttons apart: "BtnGem" for the video, a pack's row name, or
    // a ball's number. The buttons with names of their own are handled before it is looked at.
    pf::Node* rowNode = button->getParent();
    const std::string row = rowNode ? rowNode->getName() : std::string();
    // Host answers may come after the dialog is gone: what was earned is still
    // credited, only the refresh of the vanished dialog is skipped.
    std::weak_ptr<StoreDlg> self = std::static_pointer_cast<StoreDlg>(getSharedPtr());

    if (name == "BtnGold") return;
    if (name == "BtnTabGold") {
        SwitchTab(SHOP_TAB_GOLD);
        return;
    }
    if (name == "BtnTabBall") {
        SwitchTab(SHOP_TAB_BALL);
        return;
    }
    if (name == "BtnClose") {
        BtnClickCB(kCodeClose);
        return;
    }
    if (row == "BtnGem") {
        KeshAdSDK::setAdjustEvent(host_config::StoreGoldVideoPressToken());
        EventManager::_obj().EventTrigger(EVENT_VIDEO, [self](eEventType, bool ok) {
            if (!ok) return;
            // The view is used up only after a successful video, and before the list is rebuilt
            // below, so the rebuilt row counts it.
            DataManager::GetInstance()->UpdateStoreVideoLimit(-1);
            auto dlg = self.lock();
            if (!dlg) {
                // With no dialog left to start the coins from, the gold goes straight into the
                // stock.
                DataManager::GetInstance()->UpdatePropCt(ITEM_GOLD, kVideoGold);
                return;
            }
            // The splash comes before UpdateListBtn because it reads the row's place, and the
            // rebuild may hide or move that row.
            dlg->CreditGold(kVideoGold,
                            dlg->m_pRoot ? dlg->m_pRoot->getChildByPath("PageGold/BtnGem") : nullptr);
            dlg->UpdateListBtn();
            dlg->BtnClickCB(kCodeVideoGold);
        });
        return;
    }
    for (int i = 0; i < 6; ++i) {
        if (row != PackRow(i)) continue;
        // The event manager credits the pack from its table; this only shows it.
        const eEventType pack = static_cast<eEventType>(EVENT_GOLD_1 + i);
        // The index is turned into an event by adding it to EVENT_GOLD_1, so the six pack events
        // must follow one another in the order of the rows. A failed purchase leaves the dialog as
        // it was.
        EventManager::_obj().EventTrigger(pack, [self, i, pack](eEventType, bool ok) {
            auto dlg = self.lock();
            if (!ok || !dlg) return;
            dlg->ShowCredited(
                pack_table::GoldOf(pack),
                dlg->m_pRoot ? dlg->m_pRoot->getChildByPath(std::string("PageGold/") + PackRow(i)) : nullptr);
            dlg->UpdateListBtn();
            dlg->BtnClickCB(kCodePackFirst + i);
        });
        return;
    }

    const int n = ParseIndex(row);
    // Anything that is neither a known row nor a ball's number ends here, which also keeps n - 1
    // inside the price list.
    if (n < 1 || n > static_cast<int>(m_vecBall.size())) return;
    DataManager* data = DataManager::GetInstance();
    // An owned ball is just put in use; this comes before the price, so nobody pays twice for the
    // same ball.
    if (data->GetBallBuyState(n)) {
        data->SetBallDefualtUsed(n);
    } else {
        const auto [kind, price] = m_vecBall[n - 1];
        if (kind == BALL_PRICE_GOLD) {
            // Having exactly the price is enough: 100 gold buys a ball for 100 and leaves 0.
            if (data->GetPropCt(ITEM_GOLD) >= price) {
                data->UpdatePropCt(ITEM_GOLD, -price);
                data->SetBallBuyState(n, true);
                data->SetBallDefualtUsed(n);
                // The counter is refreshed by hand, since paying involves no splash that would do
                // it at its end.
                UpdateGold();
            } else {
                SwitchTab(SHOP_TAB_GOLD);
            }
        } else if (kind == BALL_PRICE_VIDEO) {
            KeshAdSDK::setAdjustEvent(host_config::StoreSkinVideoPressToken());
            // The ball's number is captured by value, so the answer goes to the ball that was
            // pressed even if another has been chosen since.
            EventManager::_obj().EventTrigger(EVENT_VIDEO, [self, n](eEventType, bool ok) {
                if (!ok) return;
                // Owned the moment the answer comes, whatever the store does next;
                // only the page's refresh waits for the host's screen to be gone.
                DataManager::GetInstance()->SetBallBuyState(n, true);
                DataManager::GetInstance()->SetBallDefualtUsed(n);
                auto dlg = self.lock();
                if (!dlg) {
                    // The store was closed meanwhile: the scene still shows the new skin.
                    if (auto* scene = dynamic_cast<SceneBase*>(pf::Director::getInstance().getRunningScene()))
                        scene->UpdateBallSkin();
                    return;
                }
                // The skin is reported when it is the player's, so a round re-skins its balls.
                dlg->BtnClickCB(n + kCodeBallBase);
                // The inner callback holds the dialog weakly too: a strong pointer inside an
                // action the dialog itself runs would keep it alive until the action ends.
                dlg->runAction(
                    pf::Sequence::create({pf::DelayTime::create(kSkinDelay), pf::CallFunc::create([self]() {
                                              if (auto d = self.lock()) d->UpdateBall();
                                          })}));
            });
            // Reported with the video's answer, not now: the skin is not the player's yet.
            UpdateBall();
            return;
        } else {
            // The free ball is put in use without being marked as bought; UpdateBall treats it as
            // selectable by its price kind.
            data->SetBallDefualtUsed(n);
        }
    }
    UpdateBall();
    BtnClickCB(n + kCodeBallBase);
}
