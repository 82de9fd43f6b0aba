/*
 * Offers one free reward in exchange for a video. SetPropType, SetBallSkin or SetFreeGold each
 * fill the picture and caption and store the kind, pieces and, for a skin, its number; the last
 * one called decides the offer. The claim button starts the video with copies of those values, and
 * CreditReward pays them out if it succeeds. The setters use the layout without checking for it,
 * so init has to succeed first.
 */
#include "ui/FreePropDlg.h"

#include <cfloat>
#include <memory>
#include <vector>

#include "app/Helpers.h"
#include "app/SceneBase.h"
#include "data/DataManager.h"
#include "host/EventManager.h"
#include "i18n/LanguageManager.h"
#include "platform/core/Actions.h"
#include "platform/core/Director.h"
#include "platform/core/Random.h"
#include "platform/render/LayerColor.h"
#include "platform/render/Sprite.h"
#include "platform/ui/BitmapText.h"
#include "platform/ui/Text.h"

namespace {

constexpr int kCodeClosed = 74;
constexpr int kCodeCredited = 75;
// Marks a ball skin, which is not an item kind; the number of the ball travels separately in
// m_nSkin.
constexpr int kKindSkin = -1;
constexpr float kCloseDelay = 2.f;  // seconds before the offer can be dismissed
constexpr float kSkinScale = 0.8f;
constexpr char kLayout[] = "res/csb/free_prop.csb";
constexpr char kGoldPicture[] = "img/Big/Ball/big_gem_01.png";

}  // namespace

FreePropDlg::~FreePropDlg() = default;

bool FreePropDlg::init() {
    if (!PopDlgBase::init()) return false;
    PopDlgBase::AddCsb(kLayout);

    std::vector<pf::Node*> buttons;
    for (const char* name : {"BtnClaim", "BtnClose"}) {
        auto* button = m_pRoot->getChildByName<pf::Widget>(name);
        BindButton(button);
        buttons.push_back(button);
    }
    // The close button is bound like the other but hidden at first, and the delayed call brings it
    // back after kCloseDelay seconds.
    if (pf::Node* close = m_pRoot->getChildByName("BtnClose")) {
        close->setVisible(false);
        runAction(pf::Sequence::create({
            pf::DelayTime::create(kCloseDelay),
            pf::CallFunc::create([close]() { close->setVisible(true); }),
        }));
    }
    BtnAnimation(buttons);
    if (m_pDim) m_pDim->setOpacity(220);
    return true;
}

void FreePropDlg::SetRewardText(int pieces) {
    if (auto* text = dynamic_cast<pf::BitmapText*>(m_pRoot->getChildByPath("Prop/Reward")))
        text->setString(LanguageManager::CountCaption(pieces));
}

void FreePropDlg::SetPropType(std::pair<int, int> prop) {
    if (auto* obj = dynamic_cast<pf::Sprite*>(m_pRoot->getChildByPath("Prop/Obj"))) {
        // Gold takes its picture from an image file, while the other kinds use the sprite frame
        // DataManager names for them.
        if (prop.first == ITEM_GOLD)
            obj->setTexture(kGoldPicture);
        else
            obj->setSpriteFrame(
                DataManager::GetInstance()->GetSpriteFromProp(static_cast<eItemType>(prop.first)));
    }
    SetRewardText(prop.second);
    m_nKind = prop.first;
    m_nPieces = prop.second;
}

void FreePropDlg::SetBallSkin() {
    DataManager& dm = *DataManager::GetInstance();
    std::vector<int> candidates;
    // Balls are numbered from 1, and only those not yet bought are candidates. With five balls of
    // which 1, 2 and 4 are bought, the list is {3, 5} and the random index runs from 0 to 1.
    for (int n = 1; n <= dm.GetBallCt(); ++n)
        if (!dm.GetBallBuyState(n)) candidates.push_back(n);
    // With every ball bought the offer falls back to ball 1; this also keeps the list from being
    // empty, which would make the upper bound of the random index -1.
    if (candidates.empty()) candidates.push_back(1);
    const int n =
        candidates[static_cast<size_t>(pf::Random::randInt(0, static_cast<int>(candidates.size()) - 1))];

    if (auto* obj = dynamic_cast<pf::Sprite*>(m_pRoot->getChildByPath("Prop/Obj"))) {
        obj->setTexture("img/Big/Ball/big_ball_" + to_stringEx(n) + ".png");
        obj->setScale(kSkinScale);
    }
    SetRewardText(1);
    m_nKind = kKindSkin;
    m_nPieces = 1;
    m_nSkin = n;
}

void FreePropDlg::SetFreeGold(int gold) {
    if (auto* obj = dynamic_cast<pf::Sprite*>(m_pRoot->getChildByPath("Prop/Obj")))
        obj->setSpriteFrame("Gold.png");
    SetRewardText(gold);
    // The same kind SetPropType stores for gold, so both offers are credited along the same path;
    // only the picture differs.
    m_nKind = ITEM_GOLD;
    m_nPieces = gold;
}

void FreePropDlg::UpdateLanguage() {
    if (!m_pRoot) return;
    LanguageManager::SetLocalText(dynamic_cast<pf::Text*>(m_pRoot->getChildByPath("bg/Text")), "free");
    LanguageManager::SetLocalText(dynamic_cast<pf::Text*>(m_pRoot->getChildByPath("BtnClaim/Text")), "claim");
}

// Works from its arguments alone and touches no dialog member, because the video's answer may
// arrive after the dialog is destroyed.
void FreePropDlg::CreditReward(int kind, int pieces, int skin) {
    DataManager& dm = *DataManager::GetInstance();
    if (kind == kKindSkin) {
        // The skin is marked as bought before it is made the one in use.
        dm.SetBallBuyState(skin, true);
        dm.SetBallDefualtUsed(skin);
    } else if (kind == ITEM_GOLD) {
        // When the running scene is a SceneBase the amount is handed to its gold splash, and the
        // stock is not updated here; adding it in both places would risk paying twice. Any other
        // scene, or none, gets the direct update.
        if (auto* scene = dynamic_cast<SceneBase*>(pf::Director::getInstance().getRunningScene()))
            scene->GoldSplash(pieces, nullptr, pf::Vec2(FLT_MAX, FLT_MAX), nullptr);
        else
            dm.UpdatePropCt(ITEM_GOLD, pieces);
    } else if (kind != 0) {
        // Kind 0 does not reach this line, so an offer of that kind credits nothing.
        dm.UpdatePropCt(static_cast<eItemType>(kind), pieces);
    }
}

void FreePropDlg::BtnClick(pf::Widget* button) {
    PopDlgBase::BtnClick(button);
    const std::string& name = button->getName();
    if (name == "BtnClose") {
        BtnClickCB(kCodeClosed);
    } else if (name == "BtnClaim") {
        // The answer may come after the offer was closed: the watched video's reward
        // is still credited (a start prop then goes to the stock); only the opener's
        // part, which went with the dialog, is skipped.
        std::weak_ptr<FreePropDlg> weak = std::static_pointer_cast<FreePropDlg>(getSharedPtr());
        // The reward is copied into the callback when the button is pressed, so a later change of
        // the offer or the end of the dialog cannot alter what is paid.
        EventManager::_obj().EventTrigger(
            EVENT_VIDEO, [weak, kind = m_nKind, pieces = m_nPieces, skin = m_nSkin](eEventType, bool ok) {
                // A failed video credits nothing and reports no code.
                if (!ok) return;
                CreditReward(kind, pieces, skin);
                if (auto self = weak.lock()) self->BtnClickCB(kCodeCredited);
            });
    }
}
