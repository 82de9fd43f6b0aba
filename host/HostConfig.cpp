/*
 * Looks up analytics tokens by level number or prop kind in constant tables and keeps no other
 * state. "No token" has two forms here: the level lookups give an empty string, the prop lookup
 * gives null, so a caller has to test for the right one.
 */
#include "host/HostConfig.h"

namespace host_config {

std::string LevelStartToken(int level) {
    static const char* const kTokens[10] = {"lv01st", "lv02st", "lv03st", "lv04st", "lv05st",
                                            "lv06st", "lv07st", "lv08st", "lv09st", "lv10st"};
    if (level < 1 || level > 10) return std::string();
    // Levels count from 1 and the table from 0, so level 10 reads index 9.
    return kTokens[level - 1];
}

std::string LevelPassToken(int level) {
    static const char* const kTokens[10] = {"lv01ps", "lv02ps", "lv03ps", "lv04ps", "lv05ps",
                                            "lv06ps", "lv07ps", "lv08ps", "lv09ps", "lv10ps"};
    if (level < 1 || level > 10) return std::string();
    return kTokens[level - 1];
}

const char* PropPurchaseToken(eItemType prop) {
    switch (prop) {
        case ITEM_PROP_SPLIT:
            return "bp0spl";
        case ITEM_PROP_ADD3:
            return "bp0ad3";
        case ITEM_PROP_INFINITE_LIFE:
            return "bp0inf";
        case ITEM_PROP_CONTROL_ADD:
            return "bp0ctl";
        case ITEM_PROP_FIRE_BALL:
            return "bp0fir";
        default:
            return nullptr;
    }
}

}  // namespace host_config
