/*
 * Gives the time from the system clock or from a stored number, as a process-wide flag decides;
 * only the stored one can be advanced.
 */
#include "platform/core/Clock.h"

#include <chrono>

namespace pf {
namespace {
bool g_virtual = false;
double g_virtualNow = 0.0;
}  // namespace

double Clock::now() {
    if (g_virtual) return g_virtualNow;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::tm Clock::localTime(double epochSeconds) {
    // The cast drops the fraction, so 12.9 is shown as second 12.
    std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

void Clock::useVirtual(double startEpoch) {
    g_virtual = true;
    g_virtualNow = startEpoch;
}

void Clock::advance(double seconds) {
    if (g_virtual) g_virtualNow += seconds;
}

void Clock::useSystem() {
    g_virtual = false;
}
bool Clock::isVirtual() {
    return g_virtual;
}

}  // namespace pf
