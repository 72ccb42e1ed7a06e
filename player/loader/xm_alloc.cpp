#include "player/loader/xm_alloc.h"

#include <cstdlib>

#include "player/records/xm_state.h"

// Every block starts with this link; the caller's bytes follow at a max_align_t boundary.
struct XmArenaBlock {
    XmArenaBlock* older;
};

namespace {

constexpr std::size_t kLinkBytes = (sizeof(XmArenaBlock) + alignof(std::max_align_t) - 1) /
                                   alignof(std::max_align_t) * alignof(std::max_align_t);

bool WithinBudget(const XmArena& arena, std::size_t size) {
    if (size > (static_cast<std::size_t>(-1) >> 1) - kLinkBytes) return false;
    return arena.limit == 0 || (arena.bytes <= arena.limit && size <= arena.limit - arena.bytes);
}

}  // namespace

bool XmArenaCreate(std::size_t limit) {
    return XmArenaCreate(xmState.arena, limit);
}

bool XmArenaCreate(XmArena& arena, std::size_t limit) {
    XmArenaDestroy(arena);
    arena.limit = limit;
    arena.created = true;
    return true;
}

void* XmAlloc(std::size_t size) {
    return XmAlloc(xmState.arena, size);
}

void* XmAlloc(XmArena& arena, std::size_t size) {
    if (!arena.created || !WithinBudget(arena, size)) return nullptr;
    void* raw = std::calloc(1, kLinkBytes + size);
    if (raw == nullptr) return nullptr;
    auto* block = static_cast<XmArenaBlock*>(raw);
    block->older = arena.newest;
    arena.newest = block;
    arena.bytes += size;
    return static_cast<unsigned char*>(raw) + kLinkBytes;
}

// The module's tables and samples went with the arena: it no longer names them, and counts as
// not loaded. Its header fields stay for whoever reports on the song afterwards.
void XmArenaDestroy() {
    XmArenaDestroy(xmState.arena);
    XmModule& module = xmState.module;
    module.loaded = false;
    module.patterns = nullptr;
    module.instruments = nullptr;
    module.voices = nullptr;
    module.channels = nullptr;
}

void XmArenaDestroy(XmArena& arena) {
    XmArenaBlock* block = arena.newest;
    while (block != nullptr) {
        XmArenaBlock* older = block->older;
        std::free(block);
        block = older;
    }
    arena = XmArena{};
}

std::size_t XmArenaBytes() {
    return xmState.arena.bytes;
}
