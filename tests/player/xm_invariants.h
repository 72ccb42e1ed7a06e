/*
 * Checks a loaded module from the outside in. moduleViolation settles the counts and table
 * pointers first, because the later loops index with them, and then hands patterns and instruments
 * to their own helpers. An instrument in turn has its samples and both envelopes checked. A
 * non-empty text from a helper ends the walk and is passed up to the caller. The checks only read
 * the module.
 */
#pragma once
// What a successfully loaded module guarantees to the sequencer and the mixer. Returns the
// first broken rule as text, or an empty string. Shared by the loader tests and the fuzz target.

#include <cstdint>
#include <string>

#include "player/records/xm_records.h"

namespace xmtest {

inline std::string sampleViolation(const XmSample& s) {
    if (s.length >= XmMaxSampleLength) return "sample length 2^22 or more";
    if (s.loopStart > s.length) return "loop start past the sample end";
    // Added in 64 bits: in 32 bits a start of 16 and a length of 0xFFFFFFF8 would sum to 8 and
    // pass.
    if (std::uint64_t{s.loopStart} + s.loopLength > s.length) return "loop end past the sample end";
    if (s.loopKind > 3) return "loop kind above 3";
    // Without a loop, the loop fields must still span the whole sample: a length of 100 needs
    // start 0 and loop length 100.
    if (s.loopKind == XmLoopNone && (s.loopStart != 0 || s.loopLength != s.length))
        return "unlooped sample with a loop";
    // An empty sample can therefore be neither forward nor ping-pong, since its loop length can
    // only be 0.
    if ((s.loopKind == XmLoopForward || s.loopKind == XmLoopPingPong) && s.loopLength == 0)
        return "loop of length 0";
    if (s.sixteenBit > 1) return "sixteen-bit flag not 0 or 1";
    return {};
}

inline std::string envelopeViolation(std::uint8_t count, std::uint8_t type, std::uint8_t sustain,
                                     std::uint8_t loopStart, std::uint8_t loopEnd) {
    if (count > XmEnvelopePoints) return "more than 12 envelope points";
    if (count < 2 && type != 0) return "envelope of fewer than 2 points is on";
    // Point indices count only while their bit is set. With 3 points, a sustain index of 3 is an
    // error if sustain is on and ignored if it is off.
    if ((type & XmEnvelopeSustain) && sustain >= count) return "sustain point out of range";
    if ((type & XmEnvelopeLoop) && (loopStart >= count || loopEnd >= count)) return "loop point out of range";
    return {};
}

// Samples 0 .. sampleCount - 1 are there (the first 16 in the slots, the rest in extraSamples),
// and no slot beyond them holds one.
inline std::string instrumentViolation(const XmInstrument& in) {
    for (std::uint32_t k = 0; k < in.sampleCount; ++k) {
        const XmSample* s = XmInstrumentSample(in, k);
        if (s == nullptr) return "missing sample below the sample count";
        if (auto v = sampleViolation(*s); !v.empty()) return v;
    }
    // Makes no pass when the count is 16 or more, as every slot is then in use.
    for (std::uint32_t k = in.sampleCount; k < XmMaxSamplesPerInstrument; ++k)
        if (in.samples[k] != nullptr) return "sample slot beyond the sample count";
    if (in.sampleCount <= XmMaxSamplesPerInstrument && in.extraSamples != nullptr)
        return "extra samples without more than 16 samples";
    if (auto v = envelopeViolation(in.volumePointCount, in.volumeEnvelopeType, in.volumeSustainPoint,
                                   in.volumeLoopStartPoint, in.volumeLoopEndPoint);
        !v.empty())
        return "volume: " + v;
    return envelopeViolation(in.panningPointCount, in.panningEnvelopeType, in.panningSustainPoint,
                             in.panningLoopStartPoint, in.panningLoopEndPoint);
}

inline std::string patternViolation(const XmModule& m, const XmPattern& p, bool scanCells) {
    if (p.rowCount == 0 || p.cells == nullptr) return "pattern without rows";
    if (!scanCells) return {};
    const std::size_t cells = std::size_t{p.rowCount} * m.channelCount;
    // The instrument count itself is allowed: with 3 instruments a cell may hold 0 to 3, and 4 is
    // refused.
    for (std::size_t i = 0; i < cells; ++i)
        if (p.cells[i].instrument > XmInstrumentsUsed(m)) return "cell instrument above the count";
    return {};
}

// scanCells = false leaves out the cell-by-cell check (the slow part for huge patterns).
inline std::string moduleViolation(const XmModule& m, bool scanCells = true) {
    if (m.channelCount < 1 || m.channelCount > XmMaxChannels) return "channel count";
    if (m.songLength < 1 || m.songLength > XmOrderTableSize) return "song length";
    if (!m.patterns || !m.instruments || !m.voices || !m.channels) return "table missing";
    // Only the entries within the song length are checked; later ones may hold any value.
    for (std::uint32_t o = 0; o < m.songLength; ++o)
        if (m.orderTable[o] >= m.patternCount) return "order names a missing pattern slot";
    for (std::uint32_t p = 0; p < m.patternCount; ++p)
        if (auto v = patternViolation(m, m.patterns[p], scanCells); !v.empty()) return v;
    for (std::uint32_t i = 0; i < XmInstrumentsUsed(m); ++i)
        if (auto v = instrumentViolation(m.instruments[i]); !v.empty()) return v;
    // Each channel has two voices side by side and must start on the first of its pair: channel 3
    // on voice 6.
    for (std::uint32_t c = 0; c < m.channelCount; ++c)
        if (m.channels[c].currentVoice != m.voices + 2 * c) return "current voice";
    return {};
}

}  // namespace xmtest
