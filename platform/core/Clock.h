#pragma once
// Wall-clock time for game code. The simulation never reads the system clock
// directly: tests and the headless run switch this to a virtual clock.
#include <ctime>

namespace pf {

class Clock {
public:
    /// Seconds since the Unix epoch (system time, or the virtual time when set).
    static double now();
    /// Local calendar time of an epoch second.
    static std::tm localTime(double epochSeconds);
    /// Switches to a virtual clock that starts at startEpoch and moves only by advance().
    static void useVirtual(double startEpoch);
    /// Moves the virtual clock forward (no effect on the system clock).
    static void advance(double seconds);
    /// Back to the system clock.
    static void useSystem();
    static bool isVirtual();
};

}  // namespace pf
