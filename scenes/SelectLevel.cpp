/*
 * Shows a mode's levels as a scrolling map on a limited pool of buttons that are moved and
 * redressed as the list scrolls. Setup computes one position per level, fills the pool and jumps
 * to the unlocked level; after that, each scroll event hands buttons that fell out of range to
 * levels that came into it. A node's tag holds the level it carries, and a click reads the level
 * back from the button's label. The mode has to be set before the scene is created, because level
 * count, unlock state and stars are read through MODE_CURRENT.
 */
#include "scenes/SelectLevel.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/Helpers.h"
#include "app/ScreenFit.h"
#include "audio/AudioManager.h"
#include "data/DataManager.h"
#include "game/GamePlayTest.h"
#include "host/KeshAdSDK.h"
#include "i18n/LanguageManager.h"
#include "platform/files/FileUtils.h"
#include "platform/ui/BitmapText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Focus.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Text.h"
#include "scenes/HelloWorld.h"

namespace {

constexpr const char* kBtnLayout = "res/csb/level_btn.csb";
constexpr const char* kPicLocked = "res/res/UI/level_locked.png";
constexpr const char* kPicCurrent = "res/res/UI/level_current.png";
constexpr const char* kPicCleared = "res/res/UI/level_cleared.png";
// A passed level without stars was skipped, not won: it looks open, not cleared.
constexpr const char* kPicOpen = "res/res/UI/level_open.png";
// Room the number leaves on each side of the button's face, design units.
constexpr float kLabelMargin = 10.f;

// A pack may hold 100000 levels: numbers too wide for the face shrink to fit it,
// short ones keep the layout's size.
void FitLabel(pf::BitmapText* label, float faceWidth) {
    // Pooled labels are reused, so a shrink left by a longer number has to be undone before
    // measuring.
    label->setScale(1.f);
    const float width = label->getContentSize().width;
    const float room = faceWidth - 2.f * kLabelMargin;
    // With a face 100 wide the room is 80, so a number 120 wide is scaled to 0.67. A face narrower
    // than both margins leaves the scale at 1 instead of making it zero or negative.
    if (width > room && room > 0.f) label->setScale(room / width);
}

}  // namespace

std::shared_ptr<SelectLevel> SelectLevel::create() {
    return pf::make<SelectLevel>();
}

bool SelectLevel::init() {
    if (!SceneBase::init()) return false;
    setBackgroundColor(pf::Color4B(31, 38, 68, 255));
    AudioManager::GetInstance().PlayMusic(SCENE_HOME);

    auto root = pf::LayoutLoader::load("res/csb/level2.csb");
    if (!root) return false;
    m_pRoot = root.get();
    addChild(root);
    root->setContentSize(g_szScreen);
    // This has to come before CreateLevels, which takes the scroll view's size as the basis for
    // margins, list height and pool size.
    pf::LayoutLoader::relayout(*root, g_szScreen);

    BindTouch(dynamic_cast<pf::Widget*>(root->getChildByPath("Top/BtnBack")));
    CreateLevels();
    return true;
}

void SelectLevel::BindTouch(pf::Widget* widget) {
    if (!widget) return;
    // Weak: a touch delivered while the scene is being replaced must not reach it.
    std::weak_ptr<pf::Node> self = weak_from_this();
    // The locked pointer also keeps the scene alive until touchEvent returns, even when the click
    // switches to another scene.
    widget->addTouchEventListener([self](pf::Widget* sender, pf::Widget::TouchEventType type) {
        if (auto s = std::static_pointer_cast<SelectLevel>(self.lock())) s->touchEvent(sender, type);
    });
}

void SelectLevel::CreateLevels() {
    DataManager* dm = DataManager::GetInstance();
    m_nLevels = dm->GetMaxLevel(MODE_CURRENT, -1);
    m_nUnlock = dm->GetUnlockLevel(MODE_CURRENT, -1);
    // Under the test package the last level counts as the current one, so no button is locked.
    // Just this scene's copy changes; nothing is written back to the data manager.
    if (KeshAdSDK::getPackName() == BF_TEST_PACKAGE_ID) m_nUnlock = m_nLevels;
    // Rounds up, so a partly filled last row still gets its height.
    m_nRows = m_nLevels / kColumns + (m_nLevels % kColumns ? 1 : 0);

    m_pScroll = m_pRoot ? dynamic_cast<pf::ScrollView*>(m_pRoot->getChildByName("sv")) : nullptr;
    if (!m_pScroll) return;
    m_pScroll->setDirection(pf::ScrollView::Direction::VERTICAL);
    m_pScroll->setTouchEnabled(true);
    m_pScroll->setBounceEnabled(true);
    m_pScroll->setScrollBarEnabled(false);
    std::weak_ptr<pf::Node> self = weak_from_this();
    m_pScroll->addEventListener([self](pf::ScrollView*, pf::ScrollView::EventType) {
        if (auto s = std::static_pointer_cast<SelectLevel>(self.lock())) s->ScrollListEvent();
    });
    m_szView = m_pScroll->getContentSize();

    // An empty catalogue shows an empty map: nothing to dress, nothing to press.
    if (m_nLevels <= 0) return;

    // Read once: the pool builds dozens of buttons from the same file.
    const std::string btnLayout = pf::FileUtils::getInstance().getStringFromFile(kBtnLayout);
    auto probe = pf::LayoutLoader::loadFromString(btnLayout).root;
    pf::Node* probeBtn = probe ? probe->getChildByName("btn_level") : nullptr;
    if (!probeBtn) return;
    m_szBtn = probeBtn->getContentSize();

    const float stepX = m_szBtn.width + kGap;
    const float stepY = m_szBtn.height + kGap;
    // Centres a row: the last column has no gap after it, hence the added kGap. For example, five
    // columns of 100 with a gap of 20 in a view 720 wide leave (720 - 600 + 20) / 2 = 70 on each
    // side.
    m_fMargin = (m_szView.width - kColumns * stepX + kGap) * 0.5f;
    m_szList = pf::Size(m_szView.width, std::max(m_szView.height, 2.f * m_fMargin + m_nRows * stepY - kGap));
    m_pScroll->setInnerContainerSize(m_szList);
    pf::Node* inner = m_pScroll->getInnerContainer();

    // The two extra rows cover those cut by the view's lower and upper edges. A view 1000 high
    // with steps of 120 gives 8.33 + 2, cut to 10 rows.
    const int poolSize = kColumns * static_cast<int>(m_szView.height / stepY + 2.f);
    m_vPool.clear();
    m_vPool.reserve(static_cast<size_t>(poolSize));
    for (int k = 0; k < poolSize; ++k) {
        auto node = pf::LayoutLoader::loadFromString(btnLayout).root;
        if (!node) break;
        node->setPosition(pf::Vec2(0.f, 0.f));
        node->setVisible(false);
        // Tag 0 marks a button without a level. Levels start at 1, so ScrollListEvent finds it
        // free for use.
        node->setTag(0);
        if (auto* btn = dynamic_cast<pf::Widget*>(node->getChildByName("btn_level"))) {
            BindTouch(btn);
            // A drag that starts on a button must still scroll the list.
            btn->setSwallowTouches(false);
        }
        // The pool keeps raw pointers; the inner container owns the nodes through addChild.
        m_vPool.push_back(node.get());
        inner->addChild(node);
    }
    m_vMissing.reserve(m_vPool.size());

    m_vPos.clear();
    m_vPos.reserve(static_cast<size_t>(m_nLevels));
    // Levels wind upwards from the bottom left. At the end of a row x stays and the direction
    // flips, so with five columns level 6 sits right above 5, and 10 above 1.
    pf::Vec2 p(m_fMargin + m_szBtn.width * 0.5f, m_fMargin + m_szBtn.height * 0.5f);
    float dir = 1.f;
    for (int i = 1; i <= m_nLevels; ++i) {
        m_vPos.push_back(p);
        if (i % kColumns != 0) {
            p.x += dir * stepX;
        } else {
            p.y += stepY;
            dir = -dir;
        }
    }

    const float travel = m_szList.height - m_szView.height;
    if (travel > 0.f) {
        const int rowsU = m_nUnlock / kColumns + (m_nUnlock % kColumns ? 1 : 0);
        // Puts the view's lower edge one gap below the unlocked level's row. With a step of 120, a
        // gap of 20 and a margin of 70, row 3 starts at 310 and v is 290. A negative lift, as for
        // the first row, stays at the bottom of the list.
        const float lift = stepY * static_cast<float>(rowsU - 1) - kGap;
        const float v = lift < 0.f ? 0.f : m_fMargin + lift;
        // Percent runs from the top while v is measured from the bottom, hence the subtraction;
        // capping v at travel keeps the result from going below 0.
        m_pScroll->jumpToPercentVertical(100.f - std::min(v, travel) / travel * 100.f);
    }
    // A list that fits the view makes no jump, so the first buttons are dressed by this direct
    // call.
    ScrollListEvent();
    // Keys and gamepads start at the level to play next.
    if (pf::Node* current = GetLevelButton(m_nUnlock))
        pf::Focus::getInstance().setDefault(this,
                                            dynamic_cast<pf::Widget*>(current->getChildByName("btn_level")));
}

// Height of the view's lower edge above the bottom of the list, the inverse of the jump in
// CreateLevels: with a travel of 1000, 71 percent gives 290.
float SelectLevel::VisibleBottom() const {
    if (!m_pScroll) return 0.f;
    const float travel = m_szList.height - m_szView.height;
    if (travel <= 0.f) return 0.f;
    return (100.f - m_pScroll->getScrolledPercentVertical()) * travel / 100.f;
}

void SelectLevel::ScrollListEvent() {
    if (m_vPool.empty() || m_nLevels <= 0) return;
    const float y = VisibleBottom();
    // Row at the view's lower edge, counted from 0. With a margin of 70, a step of 120 and five
    // columns, y = 430 gives row 3, so a pool of 50 covers levels 16 to 65. The clamps below keep
    // both ends within 1 to m_nLevels when a bounce overshoots the list.
    const int r = static_cast<int>((y - m_fMargin) / (m_szBtn.height + kGap));
    const int a = kColumns * r;
    const int n = static_cast<int>(m_vPool.size());
    const int first = a < 0 ? 1 : std::min(a + 1, m_nLevels);
    const int last = a + n < 1 ? 1 : std::min(a + n, m_nLevels);
    // Levels inside the last range already have their buttons. This also skips the narrower range
    // near the top end, where last stays at m_nLevels while first still grows.
    if (first >= m_range.first && last <= m_range.second) return;
    m_range = {first, last};

    // Collected before any button moves, so levels that stay in range keep theirs and just the
    // newcomers are dressed.
    m_vMissing.clear();
    for (int i = std::max(first, 1); i <= last; ++i) {
        bool carried = false;
        for (pf::Node* node : m_vPool)
            if (node->getTag() == i) {
                carried = true;
                break;
            }
        if (!carried) m_vMissing.push_back(i);
    }

    // Shared by all missing levels, so one event makes at most one lap of the pool. A button
    // passed over carries a level in range and need not be looked at again.
    size_t scanned = 0;
    for (int level : m_vMissing) {
        pf::Node* free = nullptr;
        while (scanned < m_vPool.size()) {
            pf::Node* node = m_vPool[m_nNextPool];
            // The position survives between events, so the next search goes on where this one
            // stopped.
            m_nNextPool = (m_nNextPool + 1) % m_vPool.size();
            ++scanned;
            if (node->getTag() < first || node->getTag() > last) {
                free = node;
                break;
            }
        }
        if (!free) return;
        free->setPosition(m_vPos[static_cast<size_t>(level - 1)]);
        const eBtnLevelType type = level < m_nUnlock    ? BTN_LEVEL_PASSED
                                   : level == m_nUnlock ? BTN_LEVEL_CURRENT
                                                        : BTN_LEVEL_LOCKED;
        SetBtnType(free, type, level);
    }
}

void SelectLevel::SetBtnType(pf::Node* node, eBtnLevelType type, int level) {
    if (!node) return;
    auto* button = dynamic_cast<pf::Button*>(node->getChildByName("btn_level"));
    if (!button) return;
    pf::Node* text = button->getChildByName("text");
    pf::Node* stars = button->getChildByName("Star");
    // Stars pick the picture for passed levels alone; a current level keeps its own picture
    // whatever its count.
    const int s = DataManager::GetInstance()->GetLevelStars(MODE_CURRENT, -1, level);

    const bool locked = type == BTN_LEVEL_LOCKED;
    const char* pic = locked                      ? kPicLocked
                      : type == BTN_LEVEL_CURRENT ? kPicCurrent
                      : s > 0                     ? kPicCleared
                                                  : kPicOpen;
    button->loadTextures(pic, pic, pic);
    button->setTouchEnabled(!locked);
    if (!locked) button->setSwallowTouches(false);
    if (text) text->setVisible(!locked);
    if (stars) stars->setVisible(!locked);

    if (auto* label = dynamic_cast<pf::BitmapText*>(text)) {
        // BtnClick parses this text to learn the level, so it has to remain a plain number.
        label->setString(to_stringEx(level));
        FitLabel(label, button->getContentSize().width);
    }
    if (stars) {
        const char* const names[] = {"1", "2", "3"};
        for (int k = 0; k < 3; ++k) {
            pf::Node* slot = stars->getChildByName(names[k]);
            pf::Node* lit = slot ? slot->getChildByName("Active") : nullptr;
            // Sets each star both ways, since a reused button may still show another level's
            // stars: s = 2 lights slots 1 and 2 and darkens 3.
            if (lit) lit->setVisible(s > k);
        }
    }
    // Set last, so a node without a usable button is never marked as carrying the level.
    node->setTag(level);
    node->setVisible(true);
}

// Finds a level while a pooled button carries it; one outside the current range may give null.
pf::Node* SelectLevel::GetLevelButton(int level) const {
    for (pf::Node* node : m_vPool)
        if (node->getTag() == level && node->isVisible()) return node;
    return nullptr;
}

void SelectLevel::touchEvent(pf::Widget* sender, pf::Widget::TouchEventType type) {
    if (!sender) return;
    // Measures the widget's own position, not the finger's: scrolling moves a level button in
    // world space, while a still list leaves the difference at 0.
    const float worldY = sender->convertToWorldSpace(pf::Vec2(0.f, 0.f)).y;
    if (type == pf::Widget::TouchEventType::BEGAN) {
        m_fTouchY = worldY;
    } else if (type == pf::Widget::TouchEventType::ENDED) {
        // A button the list carried further under the finger is a drag, not a click.
        if (std::abs(worldY - m_fTouchY) <= kTouchTolerance) BtnClick(sender);
    }
}

void SelectLevel::BtnClick(pf::Widget* button) {
    if (!button) return;
    AudioManager::GetInstance().PlaySound(AUDIO_BTN, false);
    const std::string& name = button->getName();
    if (name == "btn_level") {
        auto* text = dynamic_cast<pf::BitmapText*>(button->getChildByName("text"));
        if (!text) return;
        // The game scene's create takes no level, so the choice is stored first. The mode is left
        // as it was when the map opened.
        DataManager::GetInstance()->SetCurLevel(std::atoi(text->getString().c_str()));
        if (auto game = GamePlayTest::create()) SwitchScene(game);
    } else if (name == "BtnBack") {
        SwitchScene(HelloWorld::create());
    }
}

void SelectLevel::onKeyReleased(pf::KeyCode key, pf::Event*) {
    if (key != pf::KeyCode::KEY_BACK) return;  // other keys press nothing, so they stay silent
    AudioManager::GetInstance().PlaySound(AUDIO_BTN, false);
    // The home scene sets MODE_NORMAL in its init, so leaving the hard map also ends hard mode.
    SwitchScene(HelloWorld::create());
}

void SelectLevel::UpdateLanguage() {
    if (!m_pRoot) return;
    // The hard map names its mode, so the two maps are never mistaken for each other.
    const bool hard = DataManager::GetInstance()->GetGameMode() == MODE_HARD;
    LanguageManager::SetLocalText(dynamic_cast<pf::Text*>(m_pRoot->getChildByPath("Top/Text")),
                                  hard ? "hard_levels" : "level");
}
