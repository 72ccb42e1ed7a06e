#pragma once
// The program's audio device as mekanor-xm play uses it.

namespace xmcli {

// Opens the audio device once (true when it is open). When no device opens, says so in one
// line with the system's reason (on Linux the sound libraries' own pages, printed while they
// look for a device, are held back).
bool openDevice();

}  // namespace xmcli
