/*
 * The handler only stores the signal's number, and ordinary code picks it up later through
 * stopSignal.
 */
#include "platform/app/StopSignals.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace pf {
namespace {

// This is the type C and C++ let a handler write while the interrupted code may be reading it.
volatile std::sig_atomic_t g_stop = 0;

extern "C" void OnStopSignal(int sig) {
    g_stop = sig;
}

}  // namespace

void installStopSignals() {
    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &stop, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
}

int stopSignal() {
    return g_stop;
}

}  // namespace pf
