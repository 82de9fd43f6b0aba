#pragma once
// Kinds of things in the play field. The value is also the physics collision
// type of a shape and, for props and gold, the number in the "m_sKeyProp" + N
// key of the player's stock, so the values must never change.

enum eItemType : int {
    ITEM_BRICK = 0,       ///< destructible brick, tinted with its own colour
    ITEM_GRAY_BRICK = 1,  ///< grey brick: indestructible, not counted for the win
    ITEM_BALL = 2,
    ITEM_FIRE_BALL = 3,           ///< passes through bricks and destroys them
    ITEM_PROP_SPLIT = 4,          ///< every ball sends out three more
    ITEM_PROP_ADD3 = 5,           ///< three new balls leave the paddle
    ITEM_PROP_PROTECT = 6,        ///< a temporary border above the bottom
    ITEM_PROP_LIFE = 7,           ///< one extra life
    ITEM_PROP_INFINITE_LIFE = 8,  ///< start prop: no life is lost this round
    ITEM_PROP_CONTROL_ADD = 9,    ///< start prop: wider paddle
    ITEM_PROP_FIRE_BALL = 10,     ///< start prop: the first ball is a fire ball
    ITEM_GOLD = 11,               ///< its count is the player's gold
    ITEM_CONTROL = 12,            ///< the paddle
    ITEM_WALL_LEFT = 13,
    ITEM_WALL_RIGHT = 14,
    ITEM_WALL_TOP = 15,
    ITEM_WALL_BOTTOM = 16,  ///< balls and props that touch it are lost
    ITEM_PROTECT_BORDER = 17,
    ITEM_NONE = 18,  ///< the kind of a fresh item record
};
