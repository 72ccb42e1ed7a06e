#pragma once
// The output thread: keeps the ring rendered ahead of the device's play position.

#include <chrono>

// How long the output thread sleeps between looks at the device.
inline constexpr std::chrono::milliseconds XmOutputPollInterval{5};

// The thread's body. Asks the device for its play position, then every 5 ms renders the next
// block until it reaches the block being played (which it never writes), and asks again.
// Ends after the sleep that follows a stop request. Allocates nothing and takes no lock: its
// only calls out are the sleep and the position query.
void XmOutputThread();
