#pragma once
// Collision categories and masks per kind: balls meet bricks, walls, the paddle
// and the border but never each other; falling props meet only walls and paddle.
#include <chipmunk/chipmunk.h>

#include <cfloat>

#include "data/ItemType.h"

namespace item_filter {
constexpr cpBitmask kBallCat = 0x01, kBallMask = 0xAE;
constexpr cpBitmask kFireBallCat = 0x40, kFireBallMask = 0xAE;
constexpr cpBitmask kBrickCat = 0x02, kBrickMask = 0x41;
constexpr cpBitmask kGrayBrickCat = 0x20, kGrayBrickMask = 0x41;
constexpr cpBitmask kWallCat = 0x04, kWallMask = 0x51;
constexpr cpBitmask kControlCat = 0x08, kControlMask = 0x51;
constexpr cpBitmask kProtectCat = 0x80, kProtectMask = 0x41;
constexpr cpBitmask kPropCat = 0x10, kPropMask = 0x0C;

inline cpShapeFilter For(eItemType type) {
    switch (type) {
        case ITEM_BALL:
            return cpShapeFilterNew(0, kBallCat, kBallMask);
        case ITEM_FIRE_BALL:
            return cpShapeFilterNew(0, kFireBallCat, kFireBallMask);
        case ITEM_BRICK:
            return cpShapeFilterNew(0, kBrickCat, kBrickMask);
        case ITEM_GRAY_BRICK:
            return cpShapeFilterNew(0, kGrayBrickCat, kGrayBrickMask);
        case ITEM_WALL_LEFT:
        case ITEM_WALL_RIGHT:
        case ITEM_WALL_TOP:
        case ITEM_WALL_BOTTOM:
            return cpShapeFilterNew(0, kWallCat, kWallMask);
        case ITEM_CONTROL:
            return cpShapeFilterNew(0, kControlCat, kControlMask);
        case ITEM_PROTECT_BORDER:
            return cpShapeFilterNew(0, kProtectCat, kProtectMask);
        default:
            return cpShapeFilterNew(0, kPropCat, kPropMask);
    }
}

/// Chipmunk refuses a true infinity for a dynamic body's mass; the largest
/// float is the stand-in, so balls can never push the paddle, border or props.
constexpr cpFloat kPhysicsInfinity = FLT_MAX;

/// Every shape of the field bounces perfectly and slides without friction;
/// its collision type is its item's kind.
inline void SetupShape(cpShape* shape, eItemType type) {
    cpShapeSetElasticity(shape, 1);
    cpShapeSetFriction(shape, 0);
    cpShapeSetCollisionType(shape, type);
}

/// SetupShape with the kind's filter, then into the space.
inline void AddShape(cpSpace* space, cpShape* shape, eItemType type) {
    SetupShape(shape, type);
    cpShapeSetFilter(shape, For(type));
    cpSpaceAddShape(space, shape);
}

/// Kinds 4 to 11 count as props in the contact rules.
inline bool IsProp(eItemType t) {
    return t >= ITEM_PROP_SPLIT && t <= ITEM_GOLD;
}
}  // namespace item_filter
