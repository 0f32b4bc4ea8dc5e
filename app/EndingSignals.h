#pragma once

#include <functional>

// SIGINT, SIGTERM and SIGHUP (Ctrl+C, logout, shutdown) end the editor through its close path:
// the handler only writes the signal's number into a pipe, and the event loop reads it and calls
// `onSignal` with it, where anything may be done.
namespace app {

// Installs the handlers once; false when the pipe could not be made (the signals then keep
// their default action).
bool InstallEndingSignals(std::function<void(int signalNumber)> onSignal);

}  // namespace app
