// Measures the music output path with the carried 16-channel module on SDL's dummy driver
// (or whatever SDL_AUDIODRIVER names):
//   1. CPU time of the player's output thread over SECONDS of playback (goal: under 1% of a core);
//   2. how long XmStop takes over many play/stop cycles (goal: under 30 ms);
//   3. an audit of the output thread and of SDL's audio thread: every malloc, calloc, realloc,
//      free and pthread mutex lock they make while the music plays is counted here, by
//      interposing those functions in this program.
//
//   mekanor-audio-bench [SECONDS] [CYCLES]     (defaults 60 and 300)

#include <dlfcn.h>
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "assets/music/carried_module.h"
#include "audio/audio_device.h"
#include "audio/music_output.h"
#include "player/output/xm_player.h"
#include "player/records/xm_state.h"

// ---- the audit: interposed allocation and lock functions ------------------------------------

namespace audit {

// Each thread kind is a row of `counts`, so Unknown (-1) may never be used as an index;
// kindOfThisThread() settles it first.
enum Thread : int { Unknown = -1, Other = 0, SdlAudio = 1, Output = 2 };
enum Call : int { Allocation, Release, MutexLock, CallKinds };

// The functions below already run before main, so this state needs no run-time construction; until
// `armed` is set, their calls pass uncounted.
std::atomic<bool> armed{false};
std::atomic<pthread_t> outputThread{};
std::atomic<long> counts[3][CallKinds];
thread_local int threadKind = Unknown;

// The output thread is compared by handle on each call and never cached, so it is recognised even
// if it was classed as Other earlier. The name is looked up once per thread and matched by its
// first eight characters.
int kindOfThisThread() {
    if (outputThread.load(std::memory_order_relaxed) == pthread_self()) return Output;
    if (threadKind == Unknown) {
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        threadKind = std::strncmp(name, "SDLAudio", 8) == 0 ? SdlAudio : Other;
    }
    return threadKind;
}

// Must not allocate or lock, or it would re-enter the functions that call it. Relaxed order is
// enough for independent tallies.
void note(Call call) {
    if (!armed.load(std::memory_order_relaxed)) return;
    counts[kindOfThisThread()][call].fetch_add(1, std::memory_order_relaxed);
}

}  // namespace audit

extern "C" {
// glibc's own entry points; calling malloc or free by name from the replacements would recurse
// without end.
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t size) {
    audit::note(audit::Allocation);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    audit::note(audit::Allocation);
    return __libc_calloc(count, size);
}
// Counted as one allocation, whether the block grows, moves or shrinks.
void* realloc(void* block, std::size_t size) {
    audit::note(audit::Allocation);
    return __libc_realloc(block, size);
}
void free(void* block) {
    // Freeing null releases nothing, so it is not counted.
    if (block != nullptr) audit::note(audit::Release);
    __libc_free(block);
}
int pthread_mutex_lock(pthread_mutex_t* mutex) {
    using Lock = int (*)(pthread_mutex_t*);
    // RTLD_NEXT finds the definition after this program's own, looked up once. Try-locks and timed
    // locks are not counted.
    static const auto real = reinterpret_cast<Lock>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
    audit::note(audit::MutexLock);
    return real(mutex);
}
}

// ---- measurements -----------------------------------------------------------------------------

namespace {

using Clock = std::chrono::steady_clock;

// Reads the CPU clock of another, still running thread; -1 when it cannot be read.
double threadCpuSeconds(pthread_t thread) {
    clockid_t clock{};
    timespec used{};
    if (pthread_getcpuclockid(thread, &clock) != 0 || clock_gettime(clock, &used) != 0) return -1.0;
    return double(used.tv_sec) + double(used.tv_nsec) / 1e9;
}

bool playCarried() {
    const auto module = mekanor::assets::carriedModule();
    return XmPlay(module.data(), static_cast<std::uint32_t>(module.size()), XmPlayMemory) != 0;
}

void measureOutputThread(int seconds) {
    if (!playCarried()) {
        std::puts("the carried module does not play (no audio device?)");
        return;
    }
    XmSetVolume(1);
    const pthread_t thread = xmState.outputThread.native_handle();
    // Stored before arming, so the thread's first counted call already lands in its own row.
    audit::outputThread.store(thread);
    std::this_thread::sleep_for(std::chrono::seconds(1));  // past the thread's start
    const double cpuBefore = threadCpuSeconds(thread);
    const auto wallBefore = Clock::now();
    audit::armed.store(true);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    audit::armed.store(false);
    const double cpu = threadCpuSeconds(thread) - cpuBefore;
    const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
    // For example, 0.3 s of CPU in 60 s is 0.5%.
    std::printf("output thread: %.3f s CPU in %.1f s of playback = %.3f%% of one core\n", cpu, wall,
                100.0 * cpu / wall);
    // Stopped only after the last CPU reading, which needs the thread alive.
    XmStop();
    const char* names[] = {"SDL audio thread (callback)", "output thread"};
    // The kinds start at 1 and the names at 0, hence `kind - 1`; calls from other threads are not
    // printed.
    for (int kind : {audit::SdlAudio, audit::Output}) {
        std::printf("%s while playing: %ld allocations, %ld frees, %ld mutex locks\n", names[kind - 1],
                    audit::counts[kind][audit::Allocation].load(), audit::counts[kind][audit::Release].load(),
                    audit::counts[kind][audit::MutexLock].load());
    }
}

void measureStops(int cycles) {
    std::vector<double> stops;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        if (!playCarried()) return;
        // Pauses of 0 to 39 ms make the stops fall at varying moments of playback.
        std::this_thread::sleep_for(std::chrono::milliseconds(cycle % 40));
        const auto start = Clock::now();
        XmStop();
        stops.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(stops.begin(), stops.end());
    // With 300 sorted times these are indices 150, 297 and 299. At least one cycle has run, so the
    // list is not empty.
    std::printf("XmStop over %d cycles: median %.2f ms, 99th percentile %.2f ms, longest %.2f ms\n", cycles,
                stops[stops.size() / 2], stops[stops.size() * 99 / 100], stops.back());
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number reads as 0 and is raised to 1.
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const int cycles = argc > 2 ? std::max(1, std::atoi(argv[2])) : 300;
    // The last 0 keeps a driver already named in the environment; set before the output is
    // installed so SDL finds it.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    mekanor::audio::installMusicOutput();
    measureOutputThread(seconds);
    measureStops(cycles);
    mekanor::audio::shutdownDevice();
    return 0;
}
