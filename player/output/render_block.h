#pragma once
// The render loop: one ring block of 1024 frames from the sequencer's ticks and the mixer's
// voices, converted to 16-bit stereo. Runs on the output thread, or on the GUI thread during
// XmPlay's pre-fill; never on two threads at once.

#include <cstdint>

// Renders ring block [render index] of xmState, notes the song's place at its first frame in
// blockPlaces and advances the index (mod 16). Paused: a silent block, the song stays where it
// is (and so does the frame count). When a song with the no-loop flag runs off its end,
// calls XmReleaseAtSongEnd and returns at once, leaving the block unconverted; in a play heard
// whole the block is converted with silence after the end, and the blocks after it are silent.
void XmRenderBlock();

// Called by XmRenderBlock when a song with the no-loop flag reaches its end, on whichever
// thread renders (player/output/xm_player.cpp): asks the output thread to end, stops counting it
// as running (XmStop or the next XmPlay joins it), sets the render index to 0, releases the
// device and the module.
void XmReleaseAtSongEnd();
