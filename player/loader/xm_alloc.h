#pragma once
// The player's arena, standing in for a private heap: zero-filled blocks handed out one by one
// and released all at once. The player's arena is xmState.arena; a load outside the player may
// keep its own. GUI thread only (the loader runs
// before the output thread exists; the release runs after it has ended, or on the output
// thread itself at the end of a no-loop song).

#include <cstddef>

struct XmArena;

// Default budget of an arena: far above any real module (the largest keep some tens of MiB of
// sample data), low enough that a corrupt header cannot make the loader claim gigabytes.
inline constexpr std::size_t XmArenaDefaultLimit = std::size_t{512} << 20;

// Creates an empty arena that may hand out at most `limit` bytes (0 = no limit). An arena that
// exists already is destroyed first. False when it cannot be created.
bool XmArenaCreate(std::size_t limit = XmArenaDefaultLimit);

// A zero-filled block of `size` bytes from `arena`, aligned for any record, or null when the
// arena is not created, the budget would be exceeded or memory runs out. Nothing is freed singly.
void* XmAlloc(XmArena& arena, std::size_t size);

// The same from the process-wide arena xmState.arena.
void* XmAlloc(std::size_t size);

// Releases every block and forgets the arena. Safe when there is none. The player's module
// (xmState.module) is left not loaded, with no pointer into the released blocks.
void XmArenaDestroy();

// The same on an arena of the caller's own (a load outside the player, XmLoadModule); the
// caller's module is the caller's to forget.
bool XmArenaCreate(XmArena& arena, std::size_t limit = XmArenaDefaultLimit);
void XmArenaDestroy(XmArena& arena);

// Bytes handed out by the current arena (the module's footprint after a load).
std::size_t XmArenaBytes();
