#pragma once
// How a desktop run meets the signals a shell or a system sends it. SIGTERM,
// SIGINT and SIGHUP end the frame loop at the next frame instead of killing
// the process in it, so the run shuts down as when its window closes (a
// replay's temporary save is removed, the save's log folded into its file).
// SIGXFSZ is ignored: a file-size limit then fails the write that crosses it,
// which the game reports, instead of killing the game without a word.
namespace pf {

/// Installs the handlers; the phone's host and the tests leave signals alone.
void installStopSignals();
/// The signal that asked the run to stop, 0 while none has.
int stopSignal();

}  // namespace pf
