/*
 * Turns key codes into words and words back into key codes through one shared table, so a key
 * added there works in both directions.
 */
#include "platform/input/KeyNames.h"

namespace pf {
namespace {

struct KeyName {
    KeyCode key;
    const char* name;
};
constexpr KeyName kKeyNames[] = {
    {KeyCode::KEY_NONE, "none"},       {KeyCode::KEY_BACK, "back"},   {KeyCode::KEY_ENTER, "enter"},
    {KeyCode::KEY_SPACE, "space"},     {KeyCode::KEY_LEFT, "left"},   {KeyCode::KEY_RIGHT, "right"},
    {KeyCode::KEY_UP, "up"},           {KeyCode::KEY_DOWN, "down"},   {KeyCode::KEY_TAB, "tab"},
    {KeyCode::KEY_BACKTAB, "backtab"}, {KeyCode::KEY_PAUSE, "pause"}, {KeyCode::KEY_OTHER, "other"},
};

}  // namespace

const char* keyName(KeyCode key) {
    for (const KeyName& k : kKeyNames)
        if (k.key == key) return k.name;
    // A code without a row gets KEY_OTHER's word, so keyFromName reads it back as KEY_OTHER.
    return "other";
}

bool keyFromName(const std::string& name, KeyCode& out) {
    // The match is exact: "Left" finds nothing.
    for (const KeyName& k : kKeyNames)
        if (name == k.name) {
            out = k.key;
            return true;
        }
    return false;
}

}  // namespace pf
