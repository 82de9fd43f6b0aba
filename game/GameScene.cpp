// The game scene's construction from its layout, its stage handlers and the
// hooks that props, controls and the tutorial fill in.
#include "app/Helpers.h"
#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "game/GameDialogs.h"
#include "game/GameEffects.h"
#include "game/GamePlayTest.h"
#include "game/HastySpace.h"
#include "i18n/LanguageManager.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

// Builds the game scene from its layout and ties the physics to the time the scene is shown.
// init() keeps pointers to the nodes that the round updates, loads the level and the physics, and
// then either starts the round or leaves the prop choice up with a preview of the bricks.
// onEnter() tunes the space and hooks up the contact callbacks; onExit() returns queued props to
// the stock and frees the physics.
std::shared_ptr<GamePlayTest> GamePlayTest::create() {
    return pf::make<GamePlayTest>();
}

GamePlayTest::GamePlayTest() = default;

// Covers a scene that is destroyed without onExit(). After a normal exit this is the second call,
// so FreePhysics must bear being repeated.
GamePlayTest::~GamePlayTest() {
    FreePhysics();
}

// Accepts null, since callers pass the result of a lookup and cast unchecked. A shared pointer
// must already own the scene here: before that weak_from_this() is empty and the clicks would be
// lost.
void GamePlayTest::AttachButton(pf::Widget* button) {
    if (!button) return;
    std::weak_ptr<pf::Node> self = weak_from_this();
    button->addTouchEventListener([self](pf::Widget* sender, pf::Widget::TouchEventType type) {
        if (type != pf::Widget::TouchEventType::ENDED) return;
        if (auto s = std::static_pointer_cast<GamePlayTest>(self.lock())) s->BtnClick(sender);
    });
}

bool GamePlayTest::init() {
    if (!SceneBase::init()) return false;
    setBackgroundColor(pf::Color4B(31, 38, 68, 255));

    auto root = pf::LayoutLoader::load("res/csb/game.csb");
    m_pRoot = root.get();
    addChild(root);
    root->setContentSize(g_szScreen);
    pf::LayoutLoader::relayout(*root, g_szScreen);

    pf::Node* top = root->getChildByName("Top");
    if (top) {
        if (pf::Node* bar = top->getChildByName("Top")) {
            bar->setContentSize(pf::Size(g_szScreen.width, bar->getContentSize().height));
            if (pf::Node* title = bar->getChildByName("Text")) title->setPositionX(g_szScreen.width * 0.5f);
        }
        for (const char* name : {"BtnPause", "BtnShop", "BtnBall"})
            AttachButton(dynamic_cast<pf::Widget*>(top->getChildByName(name)));
        if (pf::Node* progress = top->getChildByName("Progress")) {
            m_pTimeBar = dynamic_cast<pf::LoadingBar*>(progress->getChildByName("LoadingBar"));
            if (m_pTimeBar) {
                // update() drains half a percent per second of flight, so a full bar lasts about
                // 200 seconds.
                m_pTimeBar->setPercent(100.f);
                // UpdateStars and GetLitStars look for the markers "1" to "3" under this node.
                pStarBar = m_pTimeBar->getParent();
            }
        }
        pHeart = top->getChildByName("Heart");
    }

    if (pf::Node* bottom = root->getChildByName("Buttom")) {
        pBtnAim = dynamic_cast<pf::Widget*>(bottom->getChildByName("BtnAim"));
        if (pBtnAim) {
            AttachButton(pBtnAim);
            pBtnAim->setVisible(false);
        }
        // The prop and skip buttons leave the bottom bar for the scene itself.
        auto lift = [&](const char* name, pf::Text** text) -> pf::Widget* {
            auto* button = dynamic_cast<pf::Widget*>(bottom->getChildByName(name));
            if (!button) return nullptr;
            AttachButton(button);
            if (text) *text = dynamic_cast<pf::Text*>(button->getChildByName("Text"));
            // Lets a touch on the button go on to what lies beneath it as well.
            button->setSwallowTouches(false);
            // Removing the button drops its parent's hold on it; this pointer keeps it alive until
            // the scene takes it over.
            std::shared_ptr<pf::Node> keep = button->getSharedPtr();
            button->removeFromParent();
            // The name is given again because UpdatePropCt and the tutorial find these buttons by
            // it among the scene's children.
            addChild(keep, 20, std::string(name));
            return button;
        };
        lift("BtnAdd3", &pTextAdd3);
        lift("BtnSplit3", &pTextSplit3);
        m_data.pBtnVideoSkip = lift("BtnVideoSkip", &pTextVideoSkip);
    }

    if (pStarBar) {
        const float w = pStarBar->getContentSize().width;
        // Places each marker at the fraction UpdateStars compares the bar with: a line of 0.5 on a
        // bar 400 wide puts it at 200.
        for (int i = 0; i < 3; ++i)
            if (pf::Node* marker = pStarBar->getChildByName(std::to_string(i + 1)))
                marker->setPositionX(std::max(0.f, w * vStarLine[static_cast<size_t>(i)]));
    }

    // Has to come before InitGame and InitPreviewLayout, which both read the bricks from m_data.
    LoadData();
    scheduleUpdate();
    initPhysics();
    // Over the bricks and balls, under the bars' buttons and the dialogs.
    m_pEffects = std::make_unique<GameEffects>(*this, 2);

    // Up to level 5 the choice is not even asked for. Later levels start at once only if
    // ShowPropSelect returns false.
    if (DataManager::GetInstance()->GetCurLevel() <= 5 || !game_dialogs::ShowPropSelect(*this)) {
        InitGame();
        // Follows InitGame, which takes one life for the ball in play; the hearts show what is
        // left.
        UpdateLife();
        UpdateStars();
    } else {
        InitPreviewLayout();
    }
    return true;
}

void GamePlayTest::onEnter() {
    SceneBase::onEnter();
    if (!pSpace) return;
    cpSpaceSetCollisionSlop(pSpace, 0.5);
    cpSpaceSetSleepTimeThreshold(pSpace, 0.5);
    // Half of Chipmunk's default of 10: each step costs less, but contacts are solved less
    // exactly.
    cpSpaceSetIterations(pSpace, 5);
    IndexField();
    cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(pSpace);
    handler->beginFunc = &GamePlayTest::OnContactBegin_CP;
    handler->separateFunc = &GamePlayTest::OnContactSeparate_CP;
    // The callbacks are plain functions without an object, so the scene travels with the handler.
    handler->userData = this;
}

void GamePlayTest::onExit() {
    SceneBase::onExit();
    // Props used while the ball waited and never launched go back to the stock.
    for (eItemType kind : vPropOnLaunch) DataManager::GetInstance()->UpdatePropCt(kind, 1);
    // Without this a second exit would credit the same props again.
    vPropOnLaunch.clear();
    FreePhysics();
}

void GamePlayTest::EventCB(int, bool) {}
void GamePlayTest::UpdateLanguage() {
    if (!m_pRoot) return;
    if (auto* level = dynamic_cast<pf::Text*>(m_pRoot->getChildByPath("Top/Level"))) {
        const bool hard = DataManager::GetInstance()->GetGameMode() == MODE_HARD;
        LanguageManager::SetLocalText(
            level, hard ? "hard_level_n" : "level_n",
            LanguageManager::LevelCaption(DataManager::GetInstance()->GetCurLevel(), hard));
    }
    if (auto* title = dynamic_cast<pf::Text*>(m_pRoot->getChildByPath("Top/Top/Text"))) {
        title->setTextColor(pf::Color4B(59, 68, 106, 255));
        LanguageManager::SetLocalText(title, "game_name");
    }
    if (auto* aim = dynamic_cast<pf::Text*>(m_pRoot->getChildByPath("Buttom/BtnAim/Text")))
        LanguageManager::SetLocalText(aim, "aim_mark");
    // Reached by its kept pointer, because init() moved the skip button out of the layout that the
    // paths above search.
    if (pTextVideoSkip) LanguageManager::SetLocalText(pTextVideoSkip, "skip");
}
