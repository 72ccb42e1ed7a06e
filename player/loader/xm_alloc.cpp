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

bool XmArenaCreate(XmArena& arena, std::size_t limit) {
    XmArenaDestroy(arena);
    arena.limit = limit;
    arena.created = true;
    return true;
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
// not loaded.
void XmArenaDestroy(XmArena& arena, XmModule& module) {
    XmArenaDestroy(arena);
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
