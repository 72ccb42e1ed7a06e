#pragma once
// The player's arena, standing in for a private heap: zero-filled blocks handed out one by one
// and released all at once. Its state lives in xmState.arena. GUI thread only (the loader runs
// before the output thread exists; the release runs after it has ended, or on the output
// thread itself at the end of a no-loop song).

#include <cstddef>

// Default budget of an arena: far above any real module (the largest keep some tens of MiB of
// sample data), low enough that a corrupt header cannot make the loader claim gigabytes.
inline constexpr std::size_t XmArenaDefaultLimit = std::size_t{512} << 20;

// Creates an empty arena that may hand out at most `limit` bytes (0 = no limit). An arena that
// exists already is destroyed first. False when it cannot be created.
bool XmArenaCreate(std::size_t limit = XmArenaDefaultLimit);

// A zero-filled block of `size` bytes, aligned for any record, or null when there is no arena,
// the budget would be exceeded or memory runs out. Nothing is freed singly.
void* XmAlloc(std::size_t size);

// Releases every block and forgets the arena. Safe when there is none.
void XmArenaDestroy();

// Bytes handed out by the current arena (the module's footprint after a load).
std::size_t XmArenaBytes();
