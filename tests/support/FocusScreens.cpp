#include "tests/support/FocusScreens.h"

#include "app/ScreenFit.h"
#include "scenes/SelectLevel.h"
#include "tests/support/Driver.h"

namespace test {

bool WriteFocusScreens(const std::string& dir, int width, int height) {
    bool ok = true;
    DriverOptions o;
    o.width = width;
    o.height = height;
    {
        Driver d(o);
        if (!d.started()) return false;
        d.run(0.5f);
        d.pressKey(pf::KeyCode::KEY_DOWN);  // the first key shows the mark
        ok &= d.shoot(dir, "focus-home");
        d.unlockAndEnterHome(12);
        SwitchScene(SelectLevel::create());
        d.step(2);
        ok &= d.shoot(dir, "focus-map");  // at the level to play next
        d.pressKey(pf::KeyCode::KEY_BACK);
        d.step(2);
        for (pf::KeyCode k : {pf::KeyCode::KEY_RIGHT, pf::KeyCode::KEY_UP, pf::KeyCode::KEY_ENTER})
            d.pressKey(k);  // from Play on to a side button, and press it
        d.run(1.5f);
        ok &= d.shoot(dir, "focus-dialog");
    }
    o.level = 3;
    Driver d(o);
    if (!d.started()) return false;
    d.run(0.5f);
    d.pressKey(pf::KeyCode::KEY_UP);  // the round's own buttons
    ok &= d.shoot(dir, "focus-round");
    return ok;
}

}  // namespace test
