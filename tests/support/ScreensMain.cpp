// Writes the documentation screenshots of level 1: waiting, aiming, in flight
// and won (with the win dialog), and those of FeelScreens, FlowScreens and FocusScreens, at
// a 9:16 and a 9:19.5 window. Run: bf_screens docs/screens
#include <cstdio>
#include <string>

#include "tests/support/Autopilot.h"
#include "tests/support/Driver.h"
#include "tests/support/FeelScreens.h"
#include "tests/support/FlowScreens.h"
#include "tests/support/FocusScreens.h"

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "docs/screens";
    const int sizes[2][2] = {{450, 800}, {450, 975}};
    bool ok = true;
    for (const auto& s : sizes) {
        test::DriverOptions o;
        o.level = 1;
        o.width = s[0];
        o.height = s[1];
        test::Driver d(o);
        if (!d.started()) return 1;
        d.run(0.5f);
        ok &= d.shoot(dir, "level1-waiting");

        const pf::Vec2 launch = d.launchPoint();
        const pf::Vec2 aim = launch + pf::Vec2(170.f, 520.f);
        d.touchDown(aim);
        d.step(2);
        ok &= d.shoot(dir, "level1-aiming");
        d.touchUp(aim);
        d.run(1.2f);
        ok &= d.shoot(dir, "level1-flight");

        test::Autopilot pilot(d);
        if (!pilot.play(900.f)) {
            std::printf("level 1 was not won\n");
            return 1;
        }
        d.run(3.f);  // the win dialog opens and its stars and buttons settle
        ok &= d.shoot(dir, "level1-won");
        ok &= test::WriteFeelScreens(dir, s[0], s[1]);
        ok &= test::WriteFlowScreens(dir, s[0], s[1]);
        ok &= test::WriteFocusScreens(dir, s[0], s[1]);
    }
    return ok ? 0 : 1;
}
