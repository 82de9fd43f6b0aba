// Physics field: the space, walls, bricks, balls, paddle and border bodies,
// the contact rules, direction correction, deferred removal and sub-stepping.
#include <cfloat>
#include <cmath>

#include "app/Helpers.h"
#include "app/ScreenFit.h"
#include "audio/AudioManager.h"
#include "data/DataManager.h"
#include "game/ChipmunkPrivate.h"
#include "game/FieldIndex.h"
#include "game/GameEffects.h"
#include "game/GamePlayTest.h"
#include "game/HastySpace.h"
#include "game/ItemFilters.h"
#include "game/SpaceStep.h"
#include "game/StaticGrid.h"
#include "platform/core/Random.h"
#include "platform/render/LayerColor.h"
#include "platform/render/PhysicsSprite.h"
#include "platform/render/Sprite.h"

namespace {

// Seconds between removal sweeps. Contact callbacks run while the space is locked, so they only
// mark items dead and hide them; RemoveBodys frees them later. UpdatePhyWorld drives both: first
// the sweep when due, then the physics steps.
constexpr float kRemoveInterval = 0.04f;
// Lower bound on the stepping rate: UpdatePhyWorld splits a frame so that a step lasts about 1/80
// s at most. At the default speed of 420 a ball then moves 5.25 units per step, far less than the
// 100-unit walls are thick.
constexpr float kStepsPerSecond = 80.f;

// The pointer is borrowed: the shared item lists in m_data own the item, so an item must stay in
// its list as long as its body can still make contacts.
GamePlayTest::tagItem* ItemOf(cpBody* body) {
    return body ? static_cast<GamePlayTest::tagItem*>(cpBodyGetUserData(body)) : nullptr;
}

bool IsBall(const GamePlayTest::tagItem* i) {
    return i->nType == ITEM_BALL;
}
bool IsFireBall(const GamePlayTest::tagItem* i) {
    return i->nType == ITEM_FIRE_BALL;
}
bool IsAnyBall(const GamePlayTest::tagItem* i) {
    return IsBall(i) || IsFireBall(i);
}

// Only flags and hides, because contact callbacks may not change the space. The body stays in the
// space until RemoveBodys finds bDead.
void Kill(GamePlayTest::tagItem* i) {
    i->bDead = true;
    if (i->pNode) i->pNode->setVisible(false);
}

pf::Vec2 ToVec(cpVect v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
}
cpVect ToCp(pf::Vec2 v) {
    return cpv(v.x, v.y);
}

// A ball's position function: Chipmunk's own integration (cpBodyUpdatePosition)
// without the sine and cosine of the new angle. A ball's circle sits on its
// body's centre, which is also its centre of gravity, so its turn moves
// neither the shape nor the position: the transform's translation is the
// position and its rotation stays that of the last placement. The angle still
// turns, for the sprite and the field's digest, which read only the angle.
void MoveBall(cpBody* body, cpFloat dt) {
    // v_bias is the extra velocity the solver adds to push overlapping shapes apart. It counts for
    // one step only, hence the reset below; left in place it would keep pushing the ball.
    const cpVect p = body->p = cpvadd(body->p, cpvmult(cpvadd(body->v, body->v_bias), dt));
    body->a = body->a + (body->w + body->w_bias) * dt;
    body->transform.tx = p.x;
    body->transform.ty = p.y;
    body->v_bias = cpvzero;
    body->w_bias = 0.0;
    // What the sprite's own position function does after integrating.
    GamePlayTest::tagItem* item = ItemOf(body);
    // The cast relies on MoveBall being installed by CreateBall alone, whose items always carry a
    // PhysicsSprite.
    if (item && item->pNode) static_cast<pf::PhysicsSprite*>(item->pNode)->syncFromBody();
}

// A box body of infinite mass that moves only when its sprite is placed.
cpBody* AddKinematicBox(cpSpace* space, pf::Size size, pf::Vec2 at, eItemType type) {
    cpBody* body = cpBodyNew(item_filter::kPhysicsInfinity, item_filter::kPhysicsInfinity);
    cpBodySetPosition(body, ToCp(at));
    cpBodySetVelocity(body, cpvzero);
    cpSpaceAddBody(space, body);
    const cpFloat w = size.width, h = size.height;
    // Corners are relative to the body, so the body's position is the middle of the box: a 200 ×
    // 40 size gives corners at ±100 and ±20.
    cpVect verts[4] = {cpv(-w / 2, -h / 2), cpv(w / 2, -h / 2), cpv(w / 2, h / 2), cpv(-w / 2, h / 2)};
    cpShape* shape = cpPolyShapeNew(body, 4, verts, cpTransformIdentity, 0);
    item_filter::AddShape(space, shape, type);
    return body;
}

}  // namespace

// Needs the launch point in m_data, since the floor and the lower ends of the side walls are
// measured from it.
void GamePlayTest::initPhysics() {
    pSpace = cpHastySpaceNew();
    cpHastySpaceSetThreads(pSpace, 0);
    // Without gravity a ball flies straight between contacts, which the direction correction
    // counts on.
    cpSpaceSetGravity(pSpace, cpvzero);

    // The field ends at the lower edge of the "Top" node, or at the screen's top without one. A
    // node centred at 1240 and 80 high gives 1200.
    float yTop = g_szScreen.height;
    if (pf::Node* top = m_pRoot ? m_pRoot->getChildByName("Top") : nullptr)
        yTop = top->getPositionY() - 0.5f * top->getContentSize().height;
    const float ly = m_data.v2Launch.y;
    // The field is centred: on a screen 1000 wide with an origin of 140 it spans 140 to 860.
    const float ox = g_v2Origin.x;
    const float right = g_szScreen.width - ox;

    struct WallDef {
        eItemType type;
        cpVect v[4];
    };
    // Slabs 100 thick whose inner faces are the field's edges. They overlap at the corners,
    // leaving no gap for a ball. The floor's face lies 50 below the launch point, so a ball is
    // lost only after it has passed the paddle.
    const WallDef walls[4] = {
        {ITEM_WALL_LEFT,
         {cpv(ox - 100, ly - 150), cpv(ox, ly - 150), cpv(ox, yTop + 100), cpv(ox - 100, yTop + 100)}},
        {ITEM_WALL_RIGHT,
         {cpv(right + 100, ly - 150), cpv(right, ly - 150), cpv(right, yTop + 100),
          cpv(right + 100, yTop + 100)}},
        {ITEM_WALL_TOP,
         {cpv(ox - 100, yTop + 100), cpv(right + 100, yTop + 100), cpv(right + 100, yTop),
          cpv(ox - 100, yTop)}},
        {ITEM_WALL_BOTTOM,
         {cpv(ox - 100, ly - 150), cpv(right + 100, ly - 150), cpv(right + 100, ly - 50),
          cpv(ox - 100, ly - 50)}},
    };
    for (const WallDef& w : walls) {
        cpBody* body = cpBodyNewStatic();
        // The body stays at the origin because the wall corners above are already in world
        // coordinates.
        cpBodySetPosition(body, cpvzero);
        cpSpaceAddBody(pSpace, body);
        cpShape* shape = cpPolyShapeNew(body, 4, w.v, cpTransformIdentity, 0);
        item_filter::AddShape(pSpace, shape, w.type);
        // Walls have no sprite, but they need an item: the contact rules read its type, and
        // FreePhysics finds the body through vBody.
        auto item = std::make_shared<tagItem>();
        item->nType = w.type;
        item->pBody = body;
        m_data.vBody.push_back(item);
        cpBodySetUserData(body, item.get());
    }

    // On screens wider than the design area the field keeps its own background.
    if (ox > 0.f && m_pRoot) {
        auto layer = pf::LayerColor::create(pf::Color4B(31, 38, 68, 255), g_szDesign.width, yTop);
        layer->setPosition(ox, 0.f);
        m_pRoot->addChild(layer);
    }
}

// The order matters: cpSpaceUseSpatialHash replaces the space's static and moving indexes, so the
// two Install calls must follow it or their work would be thrown away.
void GamePlayTest::IndexField() {
    if (!pSpace) return;
    // An unreadable level leaves the cell size at zero, and a hash of zero-wide
    // (or sub-unit) cells never finishes a step: fall back to a 10 × 10 grid's cell.
    const float cell = m_data.szCell.width >= 1.f ? m_data.szCell.width : 720.f / 12.2f;
    // The second number is the hash table's size, 8000 for the default 800 balls; a roomy table
    // makes fewer distant cells share a slot.
    cpSpaceUseSpatialHash(pSpace, cell, 10 * m_data.nBallMax);
    // The grid's cells are the bricks' own: a brick's box (cell + gap, touching its
    // neighbours') fills one grid cell, so a ball's box meets one to four of them.
    const float pitch = m_data.szCell.width + m_data.v2Gap.x;
    // The grid starts half a pitch before the first cell's centre, so its lines run between
    // bricks: a centre at (100, 1000) with pitch 60 gives (70, 970). With no cells it starts at
    // the origin.
    cpVect corner = cpvzero;
    if (!m_data.vCellPos.empty() && !m_data.vCellPos.front().empty())
        corner = cpvsub(ToCp(m_data.vCellPos.front().front()), cpv(0.5 * pitch, 0.5 * pitch));
    static_grid::Install(pSpace, corner, pitch >= 1.f ? pitch : cell);
    // The moving shapes go to the field's own index, where balls are never paired with balls.
    field_index::Install(pSpace, item_filter::kBallCat | item_filter::kFireBallCat);
}

// The item must already have its type, row, column and colour, and the row and column must lie
// inside vCellPos. The body keeps a raw pointer to the item and nothing here adds it to vBrick, so
// the caller must hold it.
pf::Node* GamePlayTest::CreateBrick(const ItemPtr& item) {
    auto sprite = pf::Sprite::createWithSpriteFrameName("SQUARE.png");
    if (!sprite) sprite = pf::Sprite::create();
    const pf::Vec2 pos = m_data.vCellPos[static_cast<size_t>(item->nRow)][static_cast<size_t>(item->nCol)];
    sprite->setPosition(pos);
    sprite->setContentSize(m_data.szCell);
    addChild(sprite);
    item->pNode = sprite.get();
    if (item->nType == ITEM_GRAY_BRICK)
        sprite->setColor(pf::Color3B::gray());
    else if (item->nType == ITEM_BRICK)
        sprite->setColor(item->c3Color);

    cpBody* body = cpBodyNewStatic();
    cpBodySetPosition(body, ToCp(pos));
    cpBodySetVelocity(body, cpvzero);
    cpSpaceAddBody(pSpace, body);
    item->pBody = body;
    cpBodySetUserData(body, item.get());

    // The box includes the gap, so neighbouring bricks form a closed surface: a 56-unit cell with
    // a gap of 4 gets a box of 60 and no ball can catch between two bricks.
    cpShape* shape =
        cpBoxShapeNew(body, m_data.szCell.width + m_data.v2Gap.x, m_data.szCell.height + m_data.v2Gap.y, 0);
    item_filter::SetupShape(shape, item->nType);
    if (item->nType == ITEM_BRICK || item->nType == ITEM_GRAY_BRICK)
        cpShapeSetFilter(shape, item_filter::For(item->nType));
    cpSpaceAddShape(pSpace, shape);
    cpSpaceReindexShape(pSpace, shape);
    return sprite.get();
}

// The lambda captures nothing, as a C callback requires, so the result travels through the data
// pointer. Shapes after the first are ignored.
cpShape* GamePlayTest::FirstShape(cpBody* body) {
    cpShape* first = nullptr;
    if (!body) return first;
    cpBodyEachShape(
        body,
        [](cpBody*, cpShape* shape, void* data) {
            auto** out = static_cast<cpShape**>(data);
            if (!*out) *out = shape;
        },
        &first);
    return first;
}

// The sprite must already be in the scene, which owns it; the item keeps a bare pointer. The body
// is bound before the position is set so that one placement moves both. The list entry keeps the
// item behind the body's user data alive.
pf::PhysicsSprite* GamePlayTest::AddItem(pf::PhysicsSprite* sprite, cpBody* body, pf::Vec2 position,
                                         eItemType type, std::vector<ItemPtr>& list) {
    auto item = std::make_shared<tagItem>();
    cpBodySetUserData(body, item.get());
    sprite->setBody(body);
    sprite->setPosition(position);
    item->nType = type;
    item->pNode = sprite;
    item->pBody = body;
    list.push_back(item);
    return sprite;
}

pf::PhysicsSprite* GamePlayTest::CreateBall(pf::Vec2 position, pf::Size size) {
    const std::string frame = to_stringEx(DataManager::GetInstance()->GetBallDefualtUsed()) + ".png";
    auto sprite = pf::PhysicsSprite::createWithSpriteFrameName(frame);
    if (!sprite) sprite = pf::PhysicsSprite::create();
    sprite->setContentSize(size);
    addChild(sprite);
    sprite->setName("Ball");

    // The circle is smaller than the sprite by the gap, making up for the oversized brick boxes.
    // With size 24 and gap 4 the radius is 10; a box reaches 2 past its brick's sprite, so the
    // ball's centre stops 12 away, exactly the sprite's radius.
    const float d = size.width - m_data.v2Gap.x;
    // Mass 1 and the moment of a solid disc, half the radius squared: a radius of 10 gives 50.
    cpBody* body = cpBodyNew(1, cpMomentForCircle(1, 0, d / 2, cpvzero));
    cpBodySetPosition(body, ToCp(position));
    cpBodySetVelocity(body, cpvzero);
    // Radians per second, about one turn in 2.1 s.
    cpBodySetAngularVelocity(body, 3);
    cpSpaceAddBody(pSpace, body);

    cpShape* shape = cpCircleShapeNew(body, d / 2, cpvzero);
    item_filter::AddShape(pSpace, shape, ITEM_BALL);
    AddItem(sprite.get(), body, position, ITEM_BALL, m_data.vBall);
    // After binding the sprite, which sets its own position function.
    cpBodySetPositionUpdateFunc(body, MoveBall);
    return sprite.get();
}

// The body is created at the launch point and then bound to the sprite by AddItem, which also
// lists it in vBody for FreePhysics.
pf::PhysicsSprite* GamePlayTest::CreateFieldBody(const char* frame, const char* name, pf::Size size,
                                                 eItemType type) {
    auto sprite = pf::PhysicsSprite::createWithSpriteFrameName(frame);
    if (!sprite) sprite = pf::PhysicsSprite::create();
    addChild(sprite);
    sprite->setName(name);
    sprite->setContentSize(size);

    cpBody* body = AddKinematicBox(pSpace, size, m_data.v2Launch, type);
    return AddItem(sprite.get(), body, m_data.v2Launch, type, m_data.vBody);
}

void GamePlayTest::CreateControlBody() {
    m_data.pControl = CreateFieldBody("Control.png", "Control", m_data.szControl, ITEM_CONTROL);
}

// Built once and kept in the space; bringing it into play or taking it out is only a matter of
// moving and showing its sprite.
void GamePlayTest::CreateProtectBody() {
    m_data.pProtect = CreateFieldBody("Box.png", "ProtectBorder", m_data.szProtect, ITEM_PROTECT_BORDER);
    // Out of play until the protect prop brings it in.
    m_data.pProtect->setPosition(-99999.f, -99999.f);
    m_data.pProtect->setVisible(false);
}

// The return value decides the physics: cpTrue lets the solver bounce the pair, cpFalse lets them
// pass through each other until they separate. The space is locked here, so outcomes are only
// recorded on the items.
cpBool GamePlayTest::OnContactBegin_CP(cpArbiter* arb, cpSpace*, cpDataPointer data) {
    auto* scene = static_cast<GamePlayTest*>(data);
    CP_ARBITER_GET_BODIES(arb, ba, bb);
    tagItem* a = ItemOf(ba);
    tagItem* b = ItemOf(bb);
    if (!scene || !a || !b) return cpTrue;

    // Remember the ball's incoming direction for the correction at separation.
    tagItem* recorded = nullptr;
    cpBody* recordedBody = nullptr;
    // Records when exactly one side is a ball; the branch below does the same for fire balls.
    if (IsBall(a) != IsBall(b)) {
        recorded = IsBall(a) ? a : b;
        recordedBody = IsBall(a) ? ba : bb;
    } else if (!IsBall(a) && !IsBall(b) && IsFireBall(a) != IsFireBall(b)) {
        recorded = IsFireBall(a) ? a : b;
        recordedBody = IsFireBall(a) ? ba : bb;
    }
    if (recorded && recorded->pNode) {
        // The solver has not yet acted on this contact, so this is still the incoming velocity. A
        // later contact of the same ball overwrites the entry.
        pf::Vec2 v = ToVec(cpvnormalize(cpBodyGetVelocity(recordedBody)));
        scene->m_data.mapBallDir[recorded->pNode] = {v, v};
    }

    // Chipmunk may hand over the two bodies in either order, so both are tried; first and second
    // are set only on a match.
    auto pair = [&](auto isFirst, auto isSecond, tagItem*& first, tagItem*& second) {
        if (isFirst(a) && isSecond(b)) {
            first = a;
            second = b;
            return true;
        }
        if (isFirst(b) && isSecond(a)) {
            first = b;
            second = a;
            return true;
        }
        return false;
    };
    auto is = [](eItemType t) { return [t](const tagItem* i) { return i->nType == t; }; };
    auto isProp = [](const tagItem* i) { return item_filter::IsProp(i->nType); };
    auto isSideWall = [](const tagItem* i) {
        return i->nType == ITEM_WALL_LEFT || i->nType == ITEM_WALL_RIGHT || i->nType == ITEM_WALL_TOP;
    };
    tagItem* x = nullptr;
    tagItem* y = nullptr;
    if (pair(IsBall, is(ITEM_BRICK), x, y)) {
        Kill(y);
        return cpTrue;
    }
    // Unlike an ordinary ball, a fire ball breaks the brick and flies on undeflected.
    if (pair(IsFireBall, is(ITEM_BRICK), x, y)) {
        Kill(y);
        return cpFalse;
    }
    if (pair(IsAnyBall, is(ITEM_WALL_BOTTOM), x, y)) {
        Kill(x);
        return cpFalse;
    }
    if (pair(isProp, is(ITEM_CONTROL), x, y)) {
        Kill(x);
        // Tells RemoveBodys to apply the prop's effect; a prop that reaches the floor is removed
        // without it.
        x->bCaught = true;
        return cpFalse;
    }
    if (pair(isProp, is(ITEM_WALL_BOTTOM), x, y)) {
        Kill(x);
        return cpFalse;
    }
    if (pair(isProp, isSideWall, x, y)) return cpFalse;
    // Everything else collides normally, such as balls with side walls, gray bricks, the paddle
    // and the protect border.
    return cpTrue;
}

// Runs after the solver has turned the ball, and also when a touching shape is taken out of the
// space. The paddle bounce comes first, so the correction after it works on the velocity the
// paddle gave.
void GamePlayTest::OnContactSeparate_CP(cpArbiter* arb, cpSpace*, cpDataPointer data) {
    auto* scene = static_cast<GamePlayTest*>(data);
    CP_ARBITER_GET_BODIES(arb, ba, bb);
    tagItem* a = ItemOf(ba);
    tagItem* b = ItemOf(bb);
    if (!scene || !a || !b) return;
    tagData& d = scene->m_data;

    if (!d.bWin && !d.bLose) AudioManager::GetInstance().PlaySound(AUDIO_COLLISION);

    // Paddle bounce: the farther from the centre, the flatter the ball leaves.
    tagItem* paddle = a->nType == ITEM_CONTROL ? a : b->nType == ITEM_CONTROL ? b : nullptr;
    // Meaningful only when paddle is set; the condition below checks that first.
    tagItem* ball = paddle == a ? b : a;
    cpBody* ballBody = paddle == a ? bb : ba;
    // A lost ball bounces no more; its contacts end when it is taken out of the space, in an order
    // Chipmunk keeps by memory address, and a bounce there would draw a random number in that order.
    if (paddle && IsAnyBall(ball) && !ball->bDead && cpBodyGetVelocity(ballBody).y >= 0 && paddle->pNode &&
        ball->pNode) {
        const float half = 0.5f * paddle->pNode->getContentSize().width;
        // Offset from the paddle's centre in half widths, negative on the left: 45 units right of
        // the centre of a 120-unit paddle gives 0.75.
        const float k =
            half > 0.f ? (ball->pNode->getPositionX() - paddle->pNode->getPositionX()) / half : 0.f;
        const float u = std::fabs(k);
        const float r = pf::Random::rand01();
        // Up to about three degrees off vertical, so a ball hitting the centre does not repeat the
        // same path.
        const pf::Vec2 up = pf::Vec2(0.1f * r - 0.05f, 1.f).getNormalized();
        // The flattest exit, ten degrees above the horizontal.
        const pf::Vec2 side = pf::Vec2(1.f, 0.17632698f).getNormalized();
        // Blends from up at the centre (u = 0) to side at the edge (u = 1); halfway gives about 50
        // degrees. It is worked out for the right half and mirrored below for the left.
        pf::Vec2 dir = side * u + up * (1.f - u);
        if (k < 0.f) dir.x = -dir.x;
        cpBodySetVelocity(ballBody, ToCp(dir.getNormalized() * d.fBallSpeed));
        // The paddle sent the ball a new way: a wall it touches at the same time must not
        // mirror the old direction back, or a ball in the corner ignores the paddle.
        d.mapBallDir.erase(ball->pNode);
    }

    // Direction correction.
    if (IsBall(a) != IsBall(b)) {
        tagItem* bl = IsBall(a) ? a : b;
        tagItem* other = bl == a ? b : a;
        // For the paddle the saved direction is not used: mirroring the old path would undo the
        // aimed bounce.
        if (bl->pNode) scene->CheckBallDir(bl->pNode, other->nType != ITEM_CONTROL);
    } else if (IsFireBall(a) != IsFireBall(b)) {
        tagItem* fb = IsFireBall(a) ? a : b;
        tagItem* other = fb == a ? b : a;
        // A fire ball passes through bricks, so leaving one must not turn it.
        if (other->nType != ITEM_BRICK && fb->pNode)
            scene->CheckBallDir(fb->pNode, other->nType != ITEM_CONTROL);
    }
}

// Replaces the solver's outgoing direction with an exact mirror of the saved incoming one, so
// spin, friction or a corner hit cannot bend the path. Then it keeps the ball off pure vertical or
// horizontal flight and restores the round's speed.
void GamePlayTest::CheckBallDir(pf::Node* ball, bool useSaved) {
    auto* sprite = dynamic_cast<pf::PhysicsSprite*>(ball);
    cpBody* body = sprite ? sprite->getBody() : nullptr;
    if (!body) return;
    pf::Vec2 d = ToVec(cpvnormalize(cpBodyGetVelocity(body)));
    if (useSaved) {
        auto it = m_data.mapBallDir.find(ball);
        if (it != m_data.mapBallDir.end()) {
            const pf::Vec2 w = it->second.second.getNormalized();
            // Incoming plus outgoing points along the surface that was hit. For w = (0.6, 0.8) and
            // d = (0.6, -0.8) the sum is horizontal, so y flips; a sum nearer the vertical means a
            // side hit and flips x.
            const pf::Vec2 h = (w + d).getNormalized();
            float ca, cb;
            if (h.x == 0.f && h.y == 0.f) {
                // The ball came straight back, so the sum says nothing about the surface. Swapping
                // the components makes the larger one flip: (0.6, 0.8) becomes (0.6, -0.8).
                ca = w.y;
                cb = w.x;
            } else {
                ca = h.x;
                cb = h.y;
            }
            d = std::fabs(ca) > std::fabs(cb) ? pf::Vec2(w.x, -w.y) : pf::Vec2(-w.x, w.y);
        }
    }
    // Pushes a tiny component away from zero, 0.01 becoming 0.06, or a ball could bounce between
    // two opposite walls endlessly. In a unit vector only one component can be this small, so one
    // branch is enough.
    if (std::fabs(d.x) < 0.05f)
        d.x += d.x >= 0.f ? 0.05f : -0.05f;
    else if (std::fabs(d.y) < 0.05f)
        d.y += d.y >= 0.f ? 0.05f : -0.05f;
    cpBodySetVelocity(body, ToCp(d.getNormalized() * m_data.fBallSpeed));
}

// Does nothing while the space is locked, since Chipmunk forbids removal then; dead items wait for
// the next sweep. Bricks go before balls, so breaking the last brick is checked for a win before a
// lost last ball resets anything.
void GamePlayTest::RemoveBodys() {
    if (!pSpace || cpSpaceIsLocked(pSpace)) return;
    tagData& d = m_data;

    int removedBricks = 0;
    // Walking backwards lets erase shift only entries already visited, and the test before the
    // decrement copes with an empty list.
    for (size_t i = d.vBrick.size(); i-- > 0;) {
        // A copy, not a reference, so the item outlives its erasure from the list.
        ItemPtr item = d.vBrick[i];
        if (!item->bDead) continue;
        if (item->pNode) {
            // The prop and the effect need the sprite's position, so both come before RemoveBodys2
            // clears the node.
            CreateProp(item->pNode->getPosition());
            if (m_pEffects) m_pEffects->BrickBreak(item->pNode->getPosition(), m_data.szCell, item->c3Color);
        }
        RemoveBodys2(item);
        d.vBrick.erase(d.vBrick.begin() + static_cast<std::ptrdiff_t>(i));
        ++removedBricks;
    }
    if (removedBricks > 0) CheckWin();

    int removedBalls = 0, aliveBalls = 0;
    for (size_t i = d.vBall.size(); i-- > 0;) {
        ItemPtr item = d.vBall[i];
        if (item->bDead) {
            auto* sprite = dynamic_cast<pf::Sprite*>(item->pNode);
            if (m_pEffects && sprite && item->pBody) {
                const cpVect v = cpBodyGetVelocity(item->pBody);
                m_pEffects->BallLost(*sprite, pf::Vec2(static_cast<float>(v.x), static_cast<float>(v.y)));
            }
            RemoveBodys2(item);
            d.vBall.erase(d.vBall.begin() + static_cast<std::ptrdiff_t>(i));
            ++removedBalls;
        } else {
            ++aliveBalls;
        }
    }
    // Losing two balls of three changes nothing; only a sweep that removes the last one resets.
    if (removedBalls > 0 && aliveBalls == 0) ResetBall();

    for (size_t i = d.vProp.size(); i-- > 0;) {
        ItemPtr item = d.vProp[i];
        if (!item->bDead) continue;
        if (item->bCaught) TriggerProp(item);
        RemoveBodys2(item);
        d.vProp.erase(d.vProp.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Chipmunk's free calls do not take anything out of the space, so each object is removed first and
// the shape goes before its body. Removing the shape ends its contacts and calls
// OnContactSeparate_CP, which still reads the item and its node; the node is therefore cleared
// last.
void GamePlayTest::RemoveBodys2(const ItemPtr& item) {
    if (item->pBody) {
        if (cpShape* shape = FirstShape(item->pBody)) {
            if (cpSpaceContainsShape(pSpace, shape)) {
                cpSpaceRemoveShape(pSpace, shape);
                cpShapeFree(shape);
            }
        }
        if (cpSpaceContainsBody(pSpace, item->pBody)) {
            cpSpaceRemoveBody(pSpace, item->pBody);
            cpBodyFree(item->pBody);
        }
        item->pBody = nullptr;
    }
    if (item->pNode) {
        // A freed ball's address may come back for a new ball: drop its saved direction.
        m_data.mapBallDir.erase(item->pNode);
        if (auto* ps = dynamic_cast<pf::PhysicsSprite*>(item->pNode)) ps->setBody(nullptr);
        item->pNode->removeFromParent();
        item->pNode = nullptr;
    }
}

void GamePlayTest::UpdatePhyWorld(float dt) {
    m_data.fRemoveTm += dt;
    if (m_data.fRemoveTm >= kRemoveInterval) {
        // Starts again from zero instead of carrying the remainder over, so at 60 frames per
        // second a sweep comes every third frame.
        m_data.fRemoveTm = 0.f;
        RemoveBodys();
    }
    // Also keeps the division by dt below away from zero; the sweep above runs regardless.
    if (!pSpace || dt <= 0.f) return;
    // 80 · dt rounded up: a frame of 0.016 s gives 1.28, so two steps of 0.008 s.
    const int n = static_cast<int>(std::ceil(kStepsPerSecond / (1.f / dt)));
    for (int i = 0; i < n; ++i) space_step::Step(pSpace, dt / static_cast<float>(n));
}

// Changes only the sprites; the circles in the space keep their radius. Fire balls are skipped and
// keep their look.
void GamePlayTest::UpdateBallSkin() {
    const std::string frame = to_stringEx(DataManager::GetInstance()->GetBallDefualtUsed()) + ".png";
    const pf::Size size(m_data.szBall.width - m_data.v2Gap.x, m_data.szBall.height - m_data.v2Gap.y);
    for (const ItemPtr& item : m_data.vBall) {
        if (item->nType != ITEM_BALL || !item->pNode) continue;
        if (auto* sprite = dynamic_cast<pf::Sprite*>(item->pNode)) {
            sprite->setSpriteFrame(frame);
            sprite->setContentSize(size);
        }
    }
}

// Freeing the space leaves its bodies and shapes allocated, so they are released from the item
// lists afterwards. With the space gone no separation callback can run on half-freed items.
void GamePlayTest::FreePhysics() {
    if (pSpace) {
        // The threaded space owns worker threads: it must be freed as what it is.
        cpHastySpaceFree(pSpace);
        pSpace = nullptr;
    }
    auto release = [](const ItemPtr& item) {
        if (!item->pBody) return;
        // The shape is reached through its body, so it must be freed first.
        if (cpShape* shape = FirstShape(item->pBody)) cpShapeFree(shape);
        cpBodyFree(item->pBody);
        // Clearing the pointer makes a second call skip this item.
        item->pBody = nullptr;
        if (auto* ps = dynamic_cast<pf::PhysicsSprite*>(item->pNode)) ps->setBody(nullptr);
    };
    for (const ItemPtr& i : m_data.vBody) release(i);
    for (const ItemPtr& i : m_data.vProp) release(i);
    // CreateBrick sets node and body together, so a brick without a node has no body to release.
    for (const ItemPtr& i : m_data.vBrick)
        if (i->pNode) release(i);
    for (const ItemPtr& i : m_data.vBall) release(i);
}
