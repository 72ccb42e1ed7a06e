// Nothing is allocated while the player plays: every operator new and every malloc, calloc and
// realloc made by the program's own code is counted around the rendering of a busy module.

#include <cstdlib>
#include <new>

#include "player/output/render_block.h"
#include "tests/player/engine/engine_support.h"

namespace {
std::size_t allocations = 0;
}  // namespace

// Kept out of line, so the compiler pairs each delete with its new instead of seeing the
// malloc and free inside them.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

// The C allocator, through the linker's --wrap of the player's and the test's objects.
extern "C" {
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_realloc(void* p, std::size_t size);
void* __wrap_malloc(std::size_t size) {
    ++allocations;
    return __real_malloc(size);
}
void* __wrap_calloc(std::size_t count, std::size_t size) {
    ++allocations;
    return __real_calloc(count, size);
}
void* __wrap_realloc(void* p, std::size_t size) {
    ++allocations;
    return __real_realloc(p, size);
}
}

namespace {

using enginetest::C4;
using xmtest::Cell;

// Four channels busy with notes, envelopes, vibrato, arpeggio, retrigger, porta and loops.
xmtest::Module busyModule() {
    std::vector<Cell> cells;
    for (int row = 0; row < 32; ++row) {
        const std::uint8_t note = static_cast<std::uint8_t>(C4 + row % 12);
        cells.push_back(row % 4 == 0 ? Cell{note, 1, 0x40, 0x4, 0x48} : Cell{0, 0, 0x62, 0x0, 0x37});
        cells.push_back(row % 3 == 0 ? Cell{note, 1, 0, 0x1B, 0x12} : Cell{0, 0, 0, 0x3, 0x10});
        cells.push_back(Cell{static_cast<std::uint8_t>(row % 8 == 7 ? 97 : note), 1, 0xC8, 0xE, 0x92});
        cells.push_back(Cell{note, 1, 0, 0x9, 0x01});
    }
    xmtest::Module m;
    m.channels = 4;
    m.patterns = {xmtest::pattern(32, cells)};
    xmtest::Instrument instrument = enginetest::toneInstrument(1024);
    instrument.volumeEnvelope = {{0, 64}, {8, 20}, {16, 50}, {40, 0}};
    instrument.volumeType = 7;
    instrument.volumeSustain = 1;
    instrument.volumeLoopStart = 1;
    instrument.volumeLoopEnd = 2;
    instrument.panningEnvelope = {{0, 0}, {20, 64}};
    instrument.panningType = 1;
    instrument.fadeout = 500;
    instrument.vibratoDepth = 10;
    instrument.vibratoRate = 20;
    instrument.vibratoSweep = 5;
    instrument.samples[0].loopKind = 2;
    m.instruments = {instrument};
    return m;
}

TEST(NoAllocation, RenderingAfterLoadingAllocatesNothing) {
    ASSERT_TRUE(enginetest::load(busyModule()));
    const std::size_t before = allocations;
    for (int block = 0; block < 400; ++block) XmRenderBlock();
    (void)XmMeasureSong(xmState.module, std::uint64_t{XmOutputRate} * 600);
    const std::size_t during = allocations - before;
    EXPECT_EQ(during, 0u) << "allocations while playing";
    EXPECT_GT(before, 0u) << "the counters see the loader's allocations";
}

}  // namespace
