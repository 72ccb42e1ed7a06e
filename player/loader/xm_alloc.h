#pragma once
// The player's arena, standing in for a private heap: zero-filled blocks handed out one by one
// and released all at once. Each loaded module keeps its own (XmLoadedModule); the playing one
// is the player's. Blocks never move, so an arena record may be moved to another owner and
// every pointer into its blocks stays valid. GUI thread only (the loader runs before the output
// thread exists; the release runs after it has ended, or on the output thread itself at the end
// of a no-loop song).

#include <cstddef>

struct XmArena;
struct XmModule;

// Default budget of an arena: far above any real module (the largest keep some tens of MiB of
// sample data), low enough that a corrupt header cannot make the loader claim gigabytes.
inline constexpr std::size_t XmArenaDefaultLimit = std::size_t{512} << 20;

// Makes `arena` an empty arena that may hand out at most `limit` bytes (0 = no limit). What it
// held before is released first. False when it cannot be created.
bool XmArenaCreate(XmArena& arena, std::size_t limit = XmArenaDefaultLimit);

// A zero-filled block of `size` bytes from `arena`, aligned for any record, or null when the
// arena is not created, the budget would be exceeded or memory runs out. Nothing is freed singly.
void* XmAlloc(XmArena& arena, std::size_t size);

// Releases every block and forgets the arena. Safe on an arena never created.
void XmArenaDestroy(XmArena& arena);

// The same for the arena that `module` was loaded into: the module is left not loaded, with no
// pointer into the released blocks (its header fields stay for whoever reports on the song).
void XmArenaDestroy(XmArena& arena, XmModule& module);
