// The device on winmm's wave output (Windows): a stream on the default device, fed a few blocks
// at a time by a thread of its own that the device wakes whenever it has played a block.

// windows.h first: mmsystem.h uses its types.
#include <windows.h>

#include <mmsystem.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "audio/audio_device.h"
#include "audio/device_backend.h"
#include "audio/sources.h"

namespace mekanor::audio::detail {
namespace {

// Three blocks of one period each are queued on the device: while the device plays one, the
// other two (170 ms) are the margin the feeding thread has to refill the one played.
constexpr std::size_t kBlocks = 3;
constexpr DWORD kBlockBytes = kCallbackFrames * kBytesPerFrame;

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using OwnedHandle = std::unique_ptr<void, HandleCloser>;

// The open stream: the event the device signals each time it has played a block (and once at
// open), the blocks prepared once at open, and the thread that refills them.
struct WaveDevice {
    HWAVEOUT out = nullptr;
    OwnedHandle blockDone;
    std::array<WAVEHDR, kBlocks> headers{};
    std::array<std::array<std::uint8_t, kBlockBytes>, kBlocks> blocks{};
    std::atomic<bool> stopping{false};
    std::thread feeder;
};

// The device, opened and closed on the GUI thread (under the shared open/close lock).
std::unique_ptr<WaveDevice> device;
// Held by the feeding thread while it mixes a block; lockBackend holds the mixing off with it.
std::mutex mixing;

std::string errorText(MMRESULT result) {
    wchar_t text[MAXERRORLENGTH] = {};
    if (waveOutGetErrorTextW(result, text, MAXERRORLENGTH) != MMSYSERR_NOERROR) return {};
    char utf8[4 * MAXERRORLENGTH] = {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
    return length > 0 ? std::string(utf8) : std::string();
}

// Mixes the next period into a block the device has played and queues it again. False when the
// device refuses it (it is gone): the feeding thread then stops.
bool refill(WaveDevice& wave, WAVEHDR& header) {
    {
        const std::lock_guard guard(mixing);
        mixPeriod(reinterpret_cast<std::uint8_t*>(header.lpData), kBlockBytes);
    }
    return waveOutWrite(wave.out, &header, sizeof header) == MMSYSERR_NOERROR;
}

// The feeding thread. The device plays the blocks in the order they were queued, so it refills
// them in that order, each as soon as the device marks it done. Its only calls to the system
// are the wait, the queueing of a block and, once, its priority.
void feed(WaveDevice& wave) {
    static_cast<void>(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL));
    std::size_t next = 0;
    for (;;) {
        WaitForSingleObject(wave.blockDone.get(), INFINITE);
        if (wave.stopping.load(std::memory_order_acquire)) return;
        while ((wave.headers[next].dwFlags & WHDR_DONE) != 0) {
            if (!refill(wave, wave.headers[next])) return;
            next = (next + 1) % kBlocks;
        }
    }
}

// Takes the blocks back from the device and closes it. The feeding thread must have ended.
void closeStream(WaveDevice& wave) {
    waveOutReset(wave.out);
    for (WAVEHDR& header : wave.headers) {
        if ((header.dwFlags & WHDR_PREPARED) != 0) waveOutUnprepareHeader(wave.out, &header, sizeof header);
    }
    waveOutClose(wave.out);
    wave.out = nullptr;
}

// Prepares every block and queues it with silence; the device starts playing at once.
MMRESULT startBlocks(WaveDevice& wave) {
    for (std::size_t i = 0; i < kBlocks; ++i) {
        WAVEHDR& header = wave.headers[i];
        header.lpData = reinterpret_cast<LPSTR>(wave.blocks[i].data());
        header.dwBufferLength = kBlockBytes;
        MMRESULT result = waveOutPrepareHeader(wave.out, &header, sizeof header);
        if (result == MMSYSERR_NOERROR) result = waveOutWrite(wave.out, &header, sizeof header);
        if (result != MMSYSERR_NOERROR) return result;
    }
    return MMSYSERR_NOERROR;
}

MMRESULT openStream(WaveDevice& wave) {
    if (waveOutGetNumDevs() == 0) return MMSYSERR_BADDEVICEID;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = kChannels;
    format.nSamplesPerSec = kFrameRate;
    format.nAvgBytesPerSec = kFrameRate * kBytesPerFrame;
    format.nBlockAlign = kBytesPerFrame;
    format.wBitsPerSample = 16;
    const auto event = reinterpret_cast<DWORD_PTR>(wave.blockDone.get());
    const MMRESULT result = waveOutOpen(&wave.out, WAVE_MAPPER, &format, event, 0, CALLBACK_EVENT);
    if (result != MMSYSERR_NOERROR) wave.out = nullptr;
    return result;
}

bool startFeeder(WaveDevice& wave) {
    try {
        wave.feeder = std::thread(feed, std::ref(wave));
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void stopFeeder(WaveDevice& wave) {
    if (!wave.feeder.joinable()) return;
    wave.stopping.store(true, std::memory_order_release);
    SetEvent(wave.blockDone.get());
    wave.feeder.join();
}

}  // namespace

bool openBackend(std::string& error) {
    auto wave = std::make_unique<WaveDevice>();
    wave->blockDone.reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    if (!wave->blockDone) return false;
    MMRESULT result = openStream(*wave);
    if (result != MMSYSERR_NOERROR) {
        error = errorText(result);
        return false;
    }
    result = startBlocks(*wave);
    if (result == MMSYSERR_NOERROR && startFeeder(*wave)) {
        device = std::move(wave);
        return true;
    }
    closeStream(*wave);
    error = result != MMSYSERR_NOERROR ? errorText(result) : "the device's thread could not be started";
    return false;
}

void closeBackend() {
    if (!device) return;
    stopFeeder(*device);
    closeStream(*device);
    device.reset();
}

// Closing costs little here: the thread ends at once and the device returns its blocks.
void silenceBackendForExit() {
    closeBackend();
}

void lockBackend() {
    mixing.lock();
}
void unlockBackend() {
    mixing.unlock();
}

void raiseThreadPriority() {
    static_cast<void>(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL));
}

}  // namespace mekanor::audio::detail
