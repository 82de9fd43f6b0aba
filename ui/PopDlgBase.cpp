#include "ui/PopDlgBase.h"

#include <algorithm>

#include "app/ScreenFit.h"
#include "app/TouchListener.h"
#include "audio/AudioManager.h"
#include "platform/core/Actions.h"
#include "platform/core/Ease.h"
#include "platform/input/Events.h"
#include "platform/render/LayerColor.h"
#include "platform/ui/LayoutLoader.h"

namespace {

constexpr uint8_t kDimOpacity = 200;
constexpr int kContentZ = 1;
constexpr float kEntrance = 0.47f;         // seconds of the animated entrance
constexpr float kButtonPopIn = 0.6f;       // seconds of one button's wobbling entrance
constexpr float kReplacementGuard = 0.3f;  // a replacing dialog's buttons wait this long once shown

}  // namespace

PopDlgBase::~PopDlgBase() = default;

bool PopDlgBase::init() {
    if (!pf::Node::init()) return false;
    setContentSize(g_szScreen);
    setPosition(0.f, 0.f);
    m_v2Center = pf::Vec2(g_szScreen.width / 2, g_szScreen.height / 2);

    auto dim = pf::LayerColor::create(pf::Color4B(0, 0, 0, kDimOpacity), g_szScreen.width, g_szScreen.height);
    if (!dim) return false;
    dim->setPosition(0.f, 0.f);
    addChild(dim);
    m_pDim = dim.get();

    ListenToTouches(this, true);
    // Drawn above the scene, the dialog is asked for the key before it; the topmost dialog first.
    auto keys = pf::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](pf::KeyCode key, pf::Event* event) {
        if (key != pf::KeyCode::KEY_BACK || !isVisible() || m_bClosing) return;
        event->stopPropagation();
        PressBack();
    };
    pf::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void PopDlgBase::PressBack() {
    const std::string name = BackButton();
    auto* button = name.empty() || !m_pRoot ? nullptr : m_pRoot->getChildByName<pf::Widget>(name);
    // A close button that shows later (the free offers) cannot be pressed before.
    if (!button || !button->isVisible() || !button->isTouchEnabled()) return;
    std::shared_ptr<pf::Node> keep = shared_from_this();
    BtnClick(button);
}

void PopDlgBase::GuardReplacement() {
    if (m_bGuarded) return;
    m_bGuarded = true;
    m_fAge = 0.f;
    schedule([this](float dt) { m_fAge += dt; }, 0.f, "ReplacementGuard");
}

bool PopDlgBase::TakesTap(const pf::Node* button) const {
    if (!m_bGuarded) return true;
    float shown = m_fEntranceEnd;
    for (const auto& [node, at] : m_vShownAt)
        if (node == button) shown = std::max(shown, at);
    return m_fAge >= shown + kReplacementGuard;
}

void PopDlgBase::onEnter() {
    pf::Node::onEnter();
    UpdateLanguage();
}

bool PopDlgBase::onTouchBegan(pf::Touch* touch, pf::Event*) {
    return touch->getId() < 1;
}
void PopDlgBase::onTouchMoved(pf::Touch*, pf::Event*) {}
void PopDlgBase::onTouchEnded(pf::Touch*, pf::Event*) {}
void PopDlgBase::onTouchCancelled(pf::Touch*, pf::Event*) {}

void PopDlgBase::SetContentRoot(const std::shared_ptr<pf::Node>& root) {
    if (m_pRoot) m_pRoot->removeFromParent();
    m_pRoot = nullptr;
    if (!root) return;
    addChild(root, kContentZ);
    m_pRoot = root.get();
}

bool PopDlgBase::AddCsb(const std::string& path) {
    pf::LayoutReport report = pf::LayoutLoader::loadWithReport(path);
    std::shared_ptr<pf::Node> root = report.root ? report.root : pf::Node::create();
    // Laid out at its own size and centred below: a dialog drawn for the 720 × 1280
    // design sits in the middle of a taller or wider screen, not at its bottom-left.
    const pf::Size designed = root->getContentSize();
    pf::LayoutLoader::relayout(*root, designed.width > 0.f && designed.height > 0.f ? designed : g_szScreen);
    // Shown at the centre and scaled about it by the pop animations.
    root->setAnchorPoint(pf::Vec2(0.5f, 0.5f));
    root->setPosition(m_v2Center);
    SetContentRoot(root);
    return report.error.empty();
}

bool PopDlgBase::ShowDlg(bool animate, std::function<void(int)> callback) {
    if (m_bBusy) return false;
    m_fnCallback = std::move(callback);
    m_fEntranceEnd = animate ? kEntrance : 0.f;
    if (!m_pRoot) return true;
    m_pRoot->setPosition(m_v2Center);
    if (!animate) return true;

    m_bBusy = true;
    m_pRoot->setScale(0.2f);
    m_pRoot->setOpacity(0);
    // The action runs on our own child, so a weak reference is only belt and braces.
    std::weak_ptr<pf::Node> self = weak_from_this();
    auto done = pf::CallFunc::create([self]() {
        if (auto dlg = std::static_pointer_cast<PopDlgBase>(self.lock())) dlg->m_bBusy = false;
    });
    m_pRoot->runAction(pf::Spawn::create(
        {pf::Sequence::create({pf::EaseSineOut::create(pf::ScaleTo::create(0.15f, 1.04f)),
                               pf::EaseSineInOut::create(pf::ScaleTo::create(0.16f, 0.96f)),
                               pf::EaseQuadraticActionOut::create(pf::ScaleTo::create(0.16f, 1.f)), done}),
         pf::FadeTo::create(0.09f, 255)}));
    return true;
}

bool PopDlgBase::HideDlg(bool animate) {
    if (m_bBusy) return false;
    if (!animate || !m_pRoot) {
        removeFromParent();
        return true;
    }
    m_bBusy = true;
    m_bClosing = true;
    std::weak_ptr<pf::Node> self = weak_from_this();
    auto done = pf::CallFunc::create([self]() {
        auto dlg = std::static_pointer_cast<PopDlgBase>(self.lock());
        if (!dlg) return;
        dlg->m_bBusy = false;
        dlg->removeFromParent();
    });
    m_pRoot->runAction(pf::Spawn::create(
        {pf::Sequence::create({pf::EaseSineInOut::create(pf::ScaleTo::create(0.15f, 1.05f)),
                               pf::EaseSineIn::create(pf::ScaleTo::create(0.15f, 0.2f)), done}),
         pf::FadeTo::create(0.15f, 0)}));
    return true;
}

void PopDlgBase::BtnClickCB(int code) {
    if (m_bBusy || !m_fnCallback) return;
    // The opener may hide (and so destroy) this dialog from inside the callback:
    // keep both alive until it returns.
    std::shared_ptr<pf::Node> keep = shared_from_this();
    std::function<void(int)> callback = m_fnCallback;
    callback(code);
}

void PopDlgBase::BtnAnimation(std::vector<pf::Node*>& buttons) {
    float delay = 0.1f;
    for (pf::Node* node : buttons) {
        if (node) node->setScale(0.f);
    }
    for (pf::Node* node : buttons) {
        if (!node) continue;
        m_vShownAt.emplace_back(node, delay + kButtonPopIn);
        node->runAction(pf::Sequence::create({
            pf::DelayTime::create(delay),
            pf::CallFunc::create([node]() { node->setScale(0.f); }),  // the action dies with node
            pf::EaseInOut::create(pf::ScaleTo::create(0.1f, 0.5f), 1.35f),
            pf::ScaleTo::create(0.1f, 1.15f, 0.85f),
            pf::ScaleTo::create(0.1f, 0.85f, 1.15f),
            pf::ScaleTo::create(1.f / 15.f, 1.05f, 0.95f),
            pf::ScaleTo::create(1.f / 15.f, 0.95f, 1.05f),
            pf::ScaleTo::create(1.f / 15.f, 1.03f, 0.97f),
            pf::ScaleTo::create(1.f / 15.f, 0.97f, 1.03f),
            pf::EaseElasticOut::create(pf::ScaleTo::create(1.f / 30.f, 1.f), 0.3f),
        }));
        delay += 0.3f;
    }
}

void PopDlgBase::touchEvent(pf::Widget* sender, pf::Widget::TouchEventType type) {
    if (type != pf::Widget::TouchEventType::ENDED || !sender || !TakesTap(sender)) return;
    // BtnClick may end the dialog through its opener; it must outlive the call.
    std::shared_ptr<pf::Node> keep = shared_from_this();
    BtnClick(sender);
}

void PopDlgBase::BtnClick(pf::Widget*) {
    AudioManager::GetInstance().PlaySound(AUDIO_BTN);
}

void PopDlgBase::BindButton(pf::Widget* button) {
    if (!button) return;
    button->setTouchEnabled(true);
    // The button lives in this dialog's subtree, so it never outlives it.
    button->addTouchEventListener(
        [this](pf::Widget* sender, pf::Widget::TouchEventType type) { touchEvent(sender, type); });
}
