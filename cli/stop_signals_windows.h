#pragma once
// The Windows side of the stop signals (stop_signals.h): the console's handler sets an event
// that the command's waits wait on beside their own handles.

namespace xmcli {

// The manual-reset event set once a stop came (a HANDLE); null before catchStopSignals.
void* stopEvent();

}  // namespace xmcli
