#pragma once
// The module player's records: the module with its patterns, cells, instruments and samples
// (filled by the loader), the per-channel playing state (sequencer, effects, envelopes) and the
// voices (voice update and mixer). Plain fixed-layout records; fields keep the order and widths
// of the player's data model. Everything but XmModule lives in the player's arena and goes with
// it at stop.

#include <array>
#include <cstddef>
#include <cstdint>

// 1.0 in 16.16 fixed point: envelope values are 16.16, and the fadeout volume runs from this
// (full) down to 0.
inline constexpr std::int32_t XmFixedOne = 65536;

// Gains count in 255ths: a voice's gain g multiplies its values by g / 255.
inline constexpr std::int32_t XmGainScale = 255;

// The highest volume: channel, sample, envelope and global volumes all run from 0 (silent) to
// this (full), as do the envelopes' values.
inline constexpr std::int32_t XmMaxVolume = 64;

// A change of a voice's gains is spread over this many output frames, so it never clicks.
inline constexpr std::int32_t XmRampFrames = 139;

// The ramp step per frame for a gain difference of one 255th (1 / (139 * 255), the float
// 2.8212724e-05): a ramp of XmRampFrames frames covers the whole difference.
inline constexpr float XmRampRate = 1.0f / static_cast<float>(XmRampFrames * XmGainScale);

// Output frames per second. Every frame count of the player (samples per tick, positions,
// lengths) is in these frames.
inline constexpr int XmOutputRate = 48000;

struct XmSample;
struct XmVoice;

// One pattern cell, five bytes as in the file.
struct XmCell {
    std::uint8_t note;        // 0 none, 1..96 = C-0 upwards, 97 and above key off (not validated)
    std::uint8_t instrument;  // 0 none, else 1-based; the loader keeps it <= the instrument count
    std::uint8_t volume;      // volume column byte
    std::uint8_t effect;      // effect type
    std::uint8_t parameter;   // effect parameter
};
static_assert(sizeof(XmCell) == 5);

struct XmPattern {
    std::uint16_t rowCount;    // at least 1 after loading (a 0-row pattern is given one empty row)
    std::uint16_t packedSize;  // as in the file; used only at load
    XmCell* cells;             // rowCount x channel count, row after row: cell r*channels + c
};

struct XmEnvelopePoint {
    std::uint16_t tick;
    std::uint16_t value;  // 0..64 in well-formed files
};

inline constexpr int XmEnvelopePoints = 12;
inline constexpr int XmMaxSamplesPerInstrument = 16;  // sample slots in the record
inline constexpr int XmNoteCount = 96;

// Envelope type bits.
enum XmEnvelopeBits : std::uint8_t {
    XmEnvelopeOn = 1,
    XmEnvelopeSustain = 2,
    XmEnvelopeLoop = 4,
};

// An instrument: its sample slots, then the 208 bytes that follow the sample-header-size field
// of the file's instrument header, read straight from the file (little-endian host), then the
// samples beyond the 16 slots, which only a load that allows more samples per instrument makes.
// After loading: point counts are at most 12; an envelope with fewer than 2 points has type 0;
// the sustain bit is set only with a sustain point below the point count and the loop bit only
// with loop start and end points below it, so envelope stepping never leaves the 12 points.
struct XmInstrument {
    std::array<XmSample*, XmMaxSamplesPerInstrument> samples;  // slot k = k-th sample, else null
    std::array<std::uint8_t, XmNoteCount> sampleMap;           // slot per note; 16+ or null slot = none
    std::array<XmEnvelopePoint, XmEnvelopePoints> volumeEnvelope;
    std::array<XmEnvelopePoint, XmEnvelopePoints> panningEnvelope;
    std::uint8_t volumePointCount;
    std::uint8_t panningPointCount;
    std::uint8_t volumeSustainPoint;
    std::uint8_t volumeLoopStartPoint;
    std::uint8_t volumeLoopEndPoint;
    std::uint8_t panningSustainPoint;
    std::uint8_t panningLoopStartPoint;
    std::uint8_t panningLoopEndPoint;
    std::uint8_t volumeEnvelopeType;   // XmEnvelopeBits
    std::uint8_t panningEnvelopeType;  // XmEnvelopeBits
    std::uint8_t vibratoType;
    std::uint8_t vibratoSweep;
    std::uint8_t vibratoDepth;
    std::uint8_t vibratoRate;
    std::uint16_t fadeout;     // twice the file's value, kept to 16 bits; subtracted per tick from 0..65536
    std::uint8_t sampleCount;  // samples the instrument holds (slots and extraSamples)
    XmSample** extraSamples;   // samples 17 and on, sampleCount - 16 of them; null when none
};
inline constexpr std::size_t XmInstrumentFileBytes = 208;
static_assert(offsetof(XmInstrument, fadeout) + sizeof(std::uint16_t) - offsetof(XmInstrument, sampleMap) ==
              XmInstrumentFileBytes);

// The instrument's sample numbered `slot` (0-based, as its sample map names it), or null.
inline XmSample* XmInstrumentSample(const XmInstrument& instrument, std::uint32_t slot) {
    if (slot < XmMaxSamplesPerInstrument) return instrument.samples[slot];
    return slot < instrument.sampleCount ? instrument.extraSamples[slot - XmMaxSamplesPerInstrument]
                                         : nullptr;
}

// Sample loop kinds (the low two bits of the file's type byte after the loader's fix-ups).
enum XmLoopKind : std::uint8_t {
    XmLoopNone = 0,
    XmLoopForward = 1,
    XmLoopPingPong = 2,  // a stored 3 stays 3 and plays like no loop
};

inline constexpr std::uint8_t XmPacking4BitDelta = 0xAD;

// How the file stored a sample's data (the data in the record are always decoded).
enum XmSampleCompression : std::uint8_t {
    XmCompressionNone = 0,
    XmCompressionVorbis = 1,  // an Ogg Vorbis stream, decoded at load
};

// A sample: this header, followed in the same arena block by length + 3 signed 16-bit values.
// 8-bit data is held as value x 256. Value [loopStart + loopLength] is the interpolation guard.
// Invariants after loading: loopStart <= length, loopStart + loopLength <= length, and loop
// kind 0 has loopStart 0 and loopLength == length; length < 2^22.
struct XmSample {
    std::uint32_t length;      // in samples (not bytes)
    std::uint32_t loopStart;   // in samples
    std::uint32_t loopLength;  // in samples
    std::uint8_t volume;       // as in the file (0..64)
    std::int8_t finetune;      // as in the file; effect E5y rewrites it during playback
    std::uint8_t sixteenBit;   // 1 when the file's data was 16-bit
    std::uint8_t panning;      // as in the file, 0 left .. 255 right
    std::int8_t relativeNote;  // as in the file
    std::uint8_t packing;      // the file's reserved byte; XmPacking4BitDelta = 4-bit delta packing
    std::uint8_t loopKind;     // XmLoopKind
    std::uint8_t compression;  // XmSampleCompression

    // The length + 3 data values that follow the header in its block.
    std::int16_t* data() {
        return reinterpret_cast<std::int16_t*>(reinterpret_cast<unsigned char*>(this) + sizeof(XmSample));
    }
    const std::int16_t* data() const {
        return reinterpret_cast<const std::int16_t*>(reinterpret_cast<const unsigned char*>(this) +
                                                     sizeof(XmSample));
    }
};
inline constexpr std::uint32_t XmSampleSpareValues = 3;
inline constexpr std::uint32_t XmMaxSampleLength = 4194304;  // lengths must stay below 2^22
static_assert(sizeof(XmSample) % alignof(std::int16_t) == 0);
static_assert(sizeof(XmSample) == 20, "the compression byte takes the header's padding");

// Update flags of a channel: what XmUpdateVoice has to recompute this tick.
enum XmUpdateFlags : std::uint8_t {
    XmPitchChanged = 1,
    XmVolumeChanged = 2,
    XmPanningChanged = 4,
    XmStartNote = 8,
};

// The playing state of one channel. Created zero-filled with currentVoice = the first voice of
// the channel's pair; never cleared by the sequencer afterwards.
struct XmChannel {
    std::uint8_t noteIndex;               // 0..95, cell note - 1
    std::uint8_t updateFlags;             // XmUpdateFlags
    std::uint8_t instrumentIndex;         // 0-based index into the instrument table
    XmVoice* currentVoice;                // one of voices 2c, 2c + 1
    std::int32_t period;                  // linear or Amiga units
    std::int32_t volume;                  // 0..64 after every XmUpdateVoice
    std::int32_t volumeOffset;            // tremolo / tremor, this tick only
    std::int32_t periodOffset;            // vibrato / arpeggio / automatic vibrato, this tick only
    std::int32_t panning;                 // 0 left .. 255 right, 128 centre
    std::int32_t volumeEnvelopePosition;  // envelope ticks
    std::int32_t volumeEnvelopePoint;     // index of the point being approached
    std::int32_t volumeEnvelopeSlope;     // 16.16 per tick
    std::int32_t panningEnvelopePosition;
    std::int32_t panningEnvelopePoint;
    std::int32_t panningEnvelopeSlope;     // 16.16 per tick
    std::int32_t autoVibratoSweepCounter;  // 0 up to the instrument's vibrato sweep
    std::int32_t autoVibratoPosition;      // 0..255
    std::uint8_t released;                 // non-zero once keyed off
    std::uint8_t volumeEnvelopeEnded;      // non-zero: holds its last value
    std::uint8_t panningEnvelopeEnded;
    std::int32_t volumeEnvelopeValue;   // 16.16
    std::int32_t envelopeVolume;        // 0..64
    std::int32_t fadeoutVolume;         // 0..65536
    std::int32_t panningEnvelopeValue;  // 16.16
    std::int32_t envelopePanning;       // 0..64, 32 centre
    std::int32_t notePeriod;            // period of the last note; tone portamento target
    std::uint32_t sampleOffsetMemory;   // in samples (parameter x 256)
    std::int32_t portamentoTarget;
    std::uint8_t patternLoopCount;
    std::int32_t patternLoopRow;
    std::uint8_t soundingNote;  // note index + the sample's relative note, modulo 256
    std::uint8_t previousEffect;
    std::uint8_t portamentoDownMemory;  // effect 2
    std::uint8_t portamentoUpMemory;    // effect 1
    std::uint8_t extraFineDownMemory;   // X2y
    std::uint8_t extraFineUpMemory;     // X1y
    std::uint8_t volumeSlideMemory;     // effects 5, 6, A
    std::uint8_t panningSlideMemory;    // effect P
    std::uint8_t retriggerVolumeMode;   // x of R
    std::uint8_t retriggerInterval;     // y of R, ticks
    std::uint8_t tonePortamentoSpeed;   // effect 3 and volume column 0xF0..0xFF
    std::uint8_t vibratoPosition;       // 0..63
    std::uint8_t vibratoSpeed;
    std::uint8_t vibratoDepth;     // 0..15
    std::uint8_t tremoloPosition;  // 0..63
    std::uint8_t tremoloSpeed;
    std::uint8_t tremoloDepth;  // 0..15
    std::uint8_t tremorCounter;
    std::uint8_t tremorOn;
    std::uint8_t tremorOff;
    std::uint8_t waveformControl;           // low nibble vibrato (E4y), high nibble tremolo (E7y)
    std::int8_t fineVolumeSlideMemory;      // EAy stores -y, EBy stores y
    std::uint8_t finePortamentoUpMemory;    // E1y
    std::uint8_t finePortamentoDownMemory;  // E2y
};

// One sounding voice; channel c owns voices 2c and 2c + 1. Position and step are 32.32 fixed
// point split into whole and fraction words.
struct XmVoice {
    std::int32_t finalVolume;      // 0..128
    std::int32_t finalPanning;     // 0 left .. 255 right
    std::uint32_t startOffset;     // samples; where the next note start begins
    std::int32_t rightGainTarget;  // finalVolume * finalPanning / 255
    std::int32_t leftGainTarget;   // finalVolume * (255 - finalPanning) / 255
    std::uint32_t position;        // whole samples from the start of the data
    std::uint32_t stepFraction;    // units of 2^-32 sample per frame
    std::uint32_t stepWhole;       // whole samples per frame
    std::int16_t rightRampTarget;  // gain target the running ramp was set up for
    std::int16_t leftRampTarget;
    float rightRampStep;  // gain change per frame, units of 1/255
    float leftRampStep;
    XmSample* sample;                // null = idle voice
    std::uint32_t positionFraction;  // units of 2^-32 sample
    std::int32_t rightGainCurrent;   // gain reached so far, units of 1/255
    std::int32_t leftGainCurrent;
    std::int16_t rampFramesLeft;  // 0 = no ramp running
    std::uint8_t direction;       // 0 forward, non-zero backward (ping-pong)
};
static_assert(XmRampFrames <= INT16_MAX, "a ramp's length fits rampFramesLeft");

inline constexpr std::uint32_t XmMaxChannels = 64;
inline constexpr std::uint32_t XmOrderTableSize = 256;

// Output frames per tick for a BPM: a tick lasts 2.5 / bpm seconds (120000 / bpm frames); a BPM
// of 0 counts as 1.
constexpr std::uint32_t XmSamplesPerTickForBpm(std::uint32_t bpm) {
    constexpr std::uint32_t kFramesAtBpm1 = XmOutputRate * 5 / 2;
    return bpm == 0 ? kFramesAtBpm1 : kFramesAtBpm1 / bpm;
}

// The module. The fields from songLength on are the file header's bytes 64..335 as read (only
// the pattern count is rewritten by the loader), which is why the global volume slide memory
// starts as the high byte of the header's channel field.
struct XmModule {
    bool loaded;                      // from a successful load until its arena is released
    XmPattern* patterns;              // patternCount slots
    XmInstrument* instruments;        // max(instrument count low byte, 1) records
    std::uint32_t samplesLeftInTick;  // output frames before the next tick
    std::uint32_t globalVolume;       // 0..64
    std::uint32_t tickCounter;        // 0 = the row tick
    std::uint32_t ticksPerRow;
    std::uint32_t orderPosition;
    std::uint32_t row;
    std::uint32_t extraRowTicks;           // pattern delay ticks added to the current row
    std::int32_t pendingOrderPosition;     // -1 none; XmSongEndMark once a stopping song has ended
    std::int32_t pendingRow;               // -1 none
    std::uint32_t channelCount;            // 1..64
    XmVoice* voices;                       // 2 x channelCount
    XmChannel* channels;                   // channelCount
    std::uint32_t samplesPerTick;          // output frames per tick
    std::uint16_t songLength;              // 1..256
    std::uint16_t restartPosition;         // may be >= songLength (then 0 is used)
    std::uint8_t channelsInFile;           // low byte of the channel field
    std::uint8_t globalVolumeSlideMemory;  // effect H
    std::uint16_t patternCount;            // slots, including those only the order table names
    std::uint16_t instrumentCount;         // as in the file; only the low byte counts
    std::uint16_t flags;                   // bit 0: linear frequency table
    std::uint16_t defaultTempo;            // ticks per row at the start
    std::uint16_t defaultBpm;
    std::array<std::uint8_t, XmOrderTableSize> orderTable;
};
inline constexpr std::size_t XmModuleHeaderTailBytes = 272;  // file offsets 64..335
static_assert(offsetof(XmModule, orderTable) + XmOrderTableSize - offsetof(XmModule, songLength) ==
              XmModuleHeaderTailBytes);

inline constexpr std::uint16_t XmLinearFrequencyTable = 1;

// The pending order position of a song that stops at its end once its last row has begun: that
// row plays all its ticks, and the row tick after it ends the song.
inline constexpr std::int32_t XmSongEndMark = -2;

// Instruments a module really has: the low byte of the header's field.
inline std::uint32_t XmInstrumentsUsed(const XmModule& module) {
    return module.instrumentCount & 0xFFu;
}
