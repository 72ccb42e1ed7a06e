#include "player/modulation/xm_modulators.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

int Sine(int position) {
    return static_cast<int>(std::lround(127.0 * std::sin(2.0 * std::numbers::pi * position / 64.0)));
}

// Ramp: falls by 4 per position from 0 at p = 0 to -124 at p = 31. The second half, which the
// format leaves open, continues the fall from 127 at p = 32 down to 3 at p = 63, so the whole
// cycle is one falling saw within -127..127 (like the sine and square).
int Ramp(int position) {
    return position < 32 ? -4 * position : 255 - 4 * position;
}

int Square(int position) {
    return position < 32 ? 127 : -127;
}

using WaveFunction = int (*)(int position);
constexpr std::array<WaveFunction, 4> kWaves{Sine, Ramp, Square, Square};

int AutoSine(int p) {
    return static_cast<int>(std::lround(64.0 * std::sin(2.0 * std::numbers::pi * p / 256.0)));
}
int AutoSquare(int p) {
    return p < 128 ? 64 : -64;
}
// floor(-p / 2) and floor((256 - p) / 2): the arithmetic shift floors.
int AutoRampDown(int p) {
    return p < 128 ? (-p) >> 1 : (256 - p) >> 1;
}
int AutoRampUp(int p) {
    return p <= 128 ? p >> 1 : (p - 256) >> 1;
}

constexpr std::array<WaveFunction, 4> kAutoWaves{AutoSine, AutoSquare, AutoRampDown, AutoRampUp};

}  // namespace

int XmWaveform(int waveform, int position) {
    return kWaves[waveform & 3](position & 63);
}

void XmVibratoStep(XmChannel& channel) {
    const int p = channel.vibratoPosition;
    const int w = XmWaveform(channel.waveformControl & 0x0F, p);
    channel.periodOffset = (w * channel.vibratoDepth) >> 6;
    channel.vibratoPosition = static_cast<std::uint8_t>((p + channel.vibratoSpeed) & 63);
    channel.updateFlags |= XmPitchChanged;
}

void XmTremoloStep(XmChannel& channel) {
    const int p = channel.tremoloPosition;
    const int w = XmWaveform(channel.waveformControl >> 4, p);
    channel.volumeOffset = (w * channel.tremoloDepth) >> 5;
    channel.tremoloPosition = static_cast<std::uint8_t>((p + channel.tremoloSpeed) & 63);
    channel.updateFlags |= XmVolumeChanged;
}

void XmTremorStep(XmChannel& channel) {
    channel.updateFlags |= XmVolumeChanged;
    const int counter = channel.tremorCounter;
    if (counter > channel.tremorOn) {
        channel.volumeOffset = -channel.volume;
    }
    const bool cycleDone = counter > channel.tremorOn + channel.tremorOff;
    channel.tremorCounter = static_cast<std::uint8_t>(cycleDone ? 0 : counter + 1);
}

int XmAutoVibratoWave(int type, int position) {
    return kAutoWaves[std::min(type, 3)](position & 255);
}

void XmAutoVibrato(XmChannel& channel, const XmInstrument& instrument) {
    const int sweep = instrument.vibratoSweep;
    // At depth 0 the offset is 0 whatever the wave says: its sine is not worked out.
    int d = instrument.vibratoDepth == 0
                ? 0
                : instrument.vibratoDepth *
                      XmAutoVibratoWave(instrument.vibratoType, channel.autoVibratoPosition);
    if (sweep != 0) {
        d = channel.autoVibratoSweepCounter * d / sweep;
    }
    channel.periodOffset += d >> 6;
    channel.autoVibratoSweepCounter = std::min(channel.autoVibratoSweepCounter + 1, sweep);
    channel.updateFlags |= XmPitchChanged;
    channel.autoVibratoPosition += instrument.vibratoRate;
    if (channel.autoVibratoPosition >= 256) {
        channel.autoVibratoPosition -= 256;
    }
}

void XmResetWavePositions(XmChannel& channel) {
    if (!(channel.waveformControl & 0xC0)) {
        channel.tremoloPosition = 0;
    }
    if (!(channel.waveformControl & 0x0C)) {
        channel.vibratoPosition = 0;
    }
}
