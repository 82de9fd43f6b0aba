#pragma once
// Collision categories and masks per kind: balls meet bricks, walls, the paddle
// and the border but never each other; falling props meet only walls and paddle.
#include <chipmunk/chipmunk.h>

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
        case ITEM_BALL: return cpShapeFilterNew(0, kBallCat, kBallMask);
        case ITEM_FIRE_BALL: return cpShapeFilterNew(0, kFireBallCat, kFireBallMask);
        case ITEM_BRICK: return cpShapeFilterNew(0, kBrickCat, kBrickMask);
        case ITEM_GRAY_BRICK: return cpShapeFilterNew(0, kGrayBrickCat, kGrayBrickMask);
        case ITEM_WALL_LEFT:
        case ITEM_WALL_RIGHT:
        case ITEM_WALL_TOP:
        case ITEM_WALL_BOTTOM: return cpShapeFilterNew(0, kWallCat, kWallMask);
        case ITEM_CONTROL: return cpShapeFilterNew(0, kControlCat, kControlMask);
        case ITEM_PROTECT_BORDER: return cpShapeFilterNew(0, kProtectCat, kProtectMask);
        default: return cpShapeFilterNew(0, kPropCat, kPropMask);
    }
}

/// Kinds 4 to 11 count as props in the contact rules.
inline bool IsProp(eItemType t) { return t >= ITEM_PROP_SPLIT && t <= ITEM_GOLD; }
}  // namespace item_filter
