#pragma once
// The wave-output seam: what the player needs from the sound hardware, as a table of plain
// functions. The player itself stays standard library only; the program's audio layer fills
// the table with its device and installs it before the first XmPlay.

#include <cstdint>

struct XmWaveOut {
    // Opens a 16-bit signed stereo stream at 48000 frames per second on the default device.
    bool (*open)();
    // Hands the ring over to be played from its first byte in an endless loop; the play
    // position restarts at 0. False when the stream is not open.
    bool (*writeRing)(const std::uint8_t* ring, std::uint32_t size);
    // Bytes played since writeRing, modulo 2^32. Called from the output thread: must take no
    // lock and allocate nothing.
    std::uint32_t (*position)();
    // Stops playback and takes the ring back: once it returns the device reads it no more.
    void (*reset)();
    // Closes the stream opened by open.
    void (*close)();
    // Raises the calling thread to the highest priority the system grants; failure is ignored.
    // May be null.
    void (*raiseThreadPriority)();
    // How many bytes the device takes from the ring at a time (0: one block). The output
    // thread's safety-net timeout follows it.
    std::uint32_t periodBytes;
};

// Installs the wave output the player uses from the next XmPlay on (null: none, so every
// XmPlay fails). The table must outlive its use.
void XmSetWaveOut(const XmWaveOut* waveOut);

// The installed wave output, or null.
const XmWaveOut* XmGetWaveOut();

// The device's side of the seam: the wave output calls this each time its device has taken a
// block of the ring (the play position has passed a block boundary), which wakes the output
// thread to render the block set free. Never blocks and takes no lock, so the device's
// callback may call it; calls while nothing plays do no harm.
void XmWaveOutTookBlock();
