#pragma once
// The program's audio device as mekanor-xm play uses it.

#include <cstdint>

namespace xmcli {

// Opens the audio device once (true when it is open). The sound libraries may print pages of
// their own while they look for a device; those are held back, and one line with SDL's reason
// is shown instead when no device opens.
bool openDevice();

// The play position as a 64-bit byte count, from the device's 32-bit one.
class PlayClock {
  public:
    std::uint64_t bytes() {
        const std::uint32_t now = raw();
        total_ += static_cast<std::uint32_t>(now - last_);
        last_ = now;
        return total_;
    }
    // The device's own count, as endMusicAt takes it.
    static std::uint32_t raw();

  private:
    std::uint32_t last_ = 0;
    std::uint64_t total_ = 0;
};

}  // namespace xmcli
