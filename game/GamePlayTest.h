#pragma once
// The game scene: one instance plays one level once. The class is split by
// job over several files: level loading, physics field, aiming, round flow.
#include <chipmunk/chipmunk.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "app/SceneBase.h"
#include "data/ItemType.h"
#include "platform/core/Geometry.h"

class GameEffects;
namespace pf {
class LoadingBar;
class Sprite;
class PhysicsSprite;
class Text;
class Widget;
}  // namespace pf

class GamePlayTest : public SceneBase {
public:
    /// One thing in the field, shared by the round data and (as user data) its body.
    struct tagItem {
        eItemType nType = ITEM_NONE;
        pf::Node* pNode = nullptr;  // sprite in the scene, owned by the scene graph
        cpBody* pBody = nullptr;    // its first shape is the item's only shape
        int32_t nCol = 0;
        int32_t nRow = 0;
        int32_t nExtra = 0;
        int32_t nColorIdx = 0;
        pf::Color3B c3Color = pf::Color3B::white();
        bool bDead = false;
        bool bCaught = false;
    };
    using ItemPtr = std::shared_ptr<tagItem>;

    /// Round data of one scene.
    struct tagData {
        // Level data and geometry
        int32_t nWidth = 0;
        int32_t nHeight = 0;
        int32_t nBallCt = 1;
        float fBallSpeed = 420.f;
        pf::Size szCell;
        pf::Vec2 v2Gap;
        std::vector<std::vector<pf::Vec2>> vCellPos;  // [row][column]
        pf::Vec2 v2Launch;
        pf::Size szControl;
        pf::Size szControlAdd;
        pf::Size szProtect;
        pf::Vec2 v2BallRest;
        pf::Size szBall;
        // Item lists
        std::vector<ItemPtr> vBrick;
        std::vector<ItemPtr> vBall;
        std::vector<ItemPtr> vProp;
        std::vector<ItemPtr> vBody;
        std::vector<std::array<int32_t, 3>> vPropTime;  // lose count, lower, upper seconds
        // Round state
        float fPropWait = -1.f;
        pf::PhysicsSprite* pControl = nullptr;
        pf::PhysicsSprite* pProtect = nullptr;
        pf::Vec2 v2Touch;
        bool bLaunched = false;
        bool bAiming = false;
        bool bTouching = false;
        bool bWin = false;
        bool bLose = false;
        bool bPause = false;
        bool bInfiniteLife = false;
        int64_t nPropDropTm = 0;
        int64_t nLifeDropTm = 0;
        int32_t nLives = 3;
        int32_t nLifeCap = 2;
        int32_t nBallMax = 800;
        int32_t nReliveCt = 0;
        float fRemoveTm = 0.f;
        float fVideoSkipTm = 0.f;
        float fTimeBarAcc = 0.f;
        std::map<pf::Node*, std::pair<pf::Vec2, pf::Vec2>> mapBallDir;
        pf::Widget* pBtnVideoSkip = nullptr;
    };

    static std::shared_ptr<GamePlayTest> create();
    static std::shared_ptr<GamePlayTest> createScene() { return create(); }
    GamePlayTest();
    ~GamePlayTest() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // Input (scene base overrides)
    void onKeyPressed(pf::KeyCode key, pf::Event* event) override;
    void onKeyReleased(pf::KeyCode key, pf::Event* event) override;
    /// The round plays the arrows itself; Up, Down or Tab bring the focus to its buttons.
    pf::SceneFocus FocusWhenBare() const override { return pf::SceneFocus::ON_REQUEST; }
    bool onTouchBegan(pf::Touch* touch, pf::Event* event) override;
    void onTouchMoved(pf::Touch* touch, pf::Event* event) override;
    void onTouchEnded(pf::Touch* touch, pf::Event* event) override;
    void onTouchCancelled(pf::Touch* touch, pf::Event* event) override;
    void CallBackPopUI(int code) override;
    void EventCB(int event, bool ok) override;
    void UpdateLanguage() override;
    void UpdatePropCt() override;
    /// A ball in flight when the app went away: the round waits in the pause dialog.
    void OnEnterForeground() override;

    // Level file (level loading)
    void LoadData();

    // Physics field
    void initPhysics();
    /// The space's indexes (on entering the stage): Chipmunk's spatial hash sized
    /// for nBallMax balls with brick-sized cells, the bricks' grid over its
    /// static shapes, and the field's own index of moving shapes.
    void IndexField();
    pf::Node* CreateBrick(const ItemPtr& item);
    pf::PhysicsSprite* CreateBall(pf::Vec2 position, pf::Size size);
    void CreateControlBody();
    void CreateProtectBody();
    static cpBool OnContactBegin_CP(cpArbiter* arb, cpSpace* space, cpDataPointer data);
    static void OnContactSeparate_CP(cpArbiter* arb, cpSpace* space, cpDataPointer data);
    void CheckBallDir(pf::Node* ball, bool useSaved);
    void RemoveBodys();
    void RemoveBodys2(const ItemPtr& item);
    void UpdatePhyWorld(float dt);
    /// Gives every ball the skin in use (the store changed it).
    void UpdateBallSkin() override;

    // Aiming, launch and recall
    void UpdateBallAim();
    void MoveControl(float dx);
    void ResetBall();
    void ReliveCallBack(int code);
    /// Sends the waiting ball off along direction (a unit vector) at the round's speed.
    void LaunchBall(pf::Vec2 direction);

    // Keys and gamepad in the field
    /// Whether keys play the field now: the round runs and nothing covers it.
    bool KeysReachField() const;
    /// Held left or right turn the aim (ball waiting) or move the paddle (flying).
    void KeyHold(float dt);
    /// Shows the aim line along the keys' aim.
    void AimByKeys();
    /// Space, Enter or a gamepad's A: off along the aim line, or straight up.
    void LaunchByKeys();
    /// P or a gamepad's Start: the pause button, pressed as a tap presses it.
    void PressPauseButton();
    /// The keys' aim when a ball is put on the paddle: straight up (radians from +x).
    static constexpr float kStraightUp = 1.5707964f;

    // Props
    /// May drop a prop at a destroyed brick's position (design units).
    void CreateProp(pf::Vec2 position);
    /// Applies a prop's effect: a caught one or one used from the stock.
    void TriggerProp(const ItemPtr& item);
    /// Turns balls first..last of vBall into fire balls (kind is not used).
    void ChangeBallType(int first, int last, eItemType kind);
    /// Applies the props chosen before the round (vStartProp).
    void UpdateStartProps();
    /// "BtnAdd3" (ITEM_PROP_ADD3) or "BtnSplit3" (ITEM_PROP_SPLIT) pressed.
    void PropBtnClick(eItemType kind);
    /// Result code of the buy prop dialog opened by PropBtnClick.
    void BuyPropCallBack(int code, eItemType kind);
    /// The ball has just been launched: the props used while it waited act on it.
    void TriggerPropsOnLaunch();

    // Round flow
    void InitGame();
    void UpdateLife();
    void UpdateStars();
    void CheckWin();
    void InitPreviewLayout();
    void GuideTutorial(bool remove);
    void ShowGuideMode(const pf::Text& guide);
    void BtnClick(pf::Node* button);
    /// Clears bPause unless a dialog that holds the round is still open over the scene.
    void ResumeIfUncovered();

    // Read access for tests and tools.
    tagData& GetData() { return m_data; }
    const tagData& GetData() const { return m_data; }
    cpSpace* GetSpace() const { return pSpace; }
    pf::Node* GetAimNode() const { return pAimNode; }
    const std::vector<pf::Sprite*>& GetAimDots() const { return vAimDot; }
    pf::LoadingBar* GetTimeBar() const { return m_pTimeBar; }
    /// The break and ball-lost effects; null before init.
    GameEffects* GetEffects() const { return m_pEffects.get(); }
    /// The start props (vStartProp), for the dialogs that grant them and for tests.
    std::vector<eItemType>& GetStartProps() { return vStartProp; }
    int GetLitStars() const;
    /// The colour of palette index (1-based, wrapped into range).
    static pf::Color3B PaletteColor(int index);
    /// The item's only shape: the first shape of body; null for a null body.
    static cpShape* FirstShape(cpBody* body);

protected:
    /// The scene base's free-gold offer freezes the round while it is on screen.
    void OnOwnDialog(bool covering) override;

    tagData m_data;
    cpSpace* pSpace = nullptr;
    pf::Text* pTextAdd3 = nullptr;
    pf::Text* pTextSplit3 = nullptr;
    pf::Text* pTextVideoSkip = nullptr;
    pf::Widget* pBtnAim = nullptr;
    pf::Node* pStarBar = nullptr;
    pf::Node* pHeart = nullptr;
    pf::LoadingBar* m_pTimeBar = nullptr;
    pf::Node* pAimNode = nullptr;
    std::vector<pf::Sprite*> vAimDot;
    std::vector<eItemType> vStartProp;
    std::vector<eItemType> vPropOnLaunch;  // taken from the stock while the ball waited
    std::array<float, 3> vStarLine{{-0.1f, 0.35f, 0.7f}};
    std::unique_ptr<GameEffects> m_pEffects;
    float m_fKeyAim = kStraightUp;  // radians from +x
    bool m_bKeyLeft = false;        // held now
    bool m_bKeyRight = false;

private:
    void FreePhysics();
    /// A paddle-like body of infinite mass at the launch point, with its sprite.
    pf::PhysicsSprite* CreateFieldBody(const char* frame, const char* name, pf::Size size, eItemType type);
    /// Puts body and its sprite at position, the sprite following the body, and
    /// keeps both as a new item of type at the end of list.
    pf::PhysicsSprite* AddItem(pf::PhysicsSprite* sprite, cpBody* body, pf::Vec2 position, eItemType type,
                               std::vector<ItemPtr>& list);
    void AttachButton(pf::Widget* button);
    /// Whether a touch at world point lands on one of the scene's own buttons.
    bool OnSceneButton(pf::Vec2 world) const;
};
