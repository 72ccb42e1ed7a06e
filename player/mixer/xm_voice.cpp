#include "player/mixer/xm_voice.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

#include "player/modulation/xm_modulators.h"
#include "player/records/xm_state.h"

namespace {

constexpr std::int32_t kLowestFrequency = 100;
constexpr std::int32_t kHighestFrequency = 768000;

// 8363 * 1712 rounded down a little: the Amiga period-to-frequency constant.
constexpr std::int32_t kAmigaClock = 14317056;

// The largest product of the final volume's four factors (volume, envelope volume, fadeout,
// global volume), 64 * 64 * 2^16 * 64 = 2^34. The final volume is the product times the gain
// scale over twice this, so it runs to half the gain scale (127.5, which rounds to 128).
constexpr auto kFullVolumeProduct =
    static_cast<std::uint64_t>(XmMaxVolume) * XmMaxVolume * XmFixedOne * XmMaxVolume;
static_assert(std::has_single_bit(kFullVolumeProduct), "the final volume divides by a shift");
constexpr int kFinalVolumeShift = std::countr_zero(kFullVolumeProduct) + 1;

void SetGainTargets(XmVoice& voice) {
    voice.rightGainTarget = voice.finalVolume * voice.finalPanning / XmGainScale;
    voice.leftGainTarget = voice.finalVolume * (255 - voice.finalPanning) / XmGainScale;
}

// The other voice of the pair: voices 2c and 2c + 1 belong to channel c.
XmVoice& PartnerOf(XmVoice* voices, XmVoice& voice) {
    const std::ptrdiff_t index = &voice - voices;
    return voices[index ^ 1];
}

// Everything before the sample reference goes over to the partner: gains, targets, start
// offset, position, step and the ramp set-up.
void CopyVoiceHead(const XmVoice& from, XmVoice& to) {
    to.finalVolume = from.finalVolume;
    to.finalPanning = from.finalPanning;
    to.startOffset = from.startOffset;
    to.rightGainTarget = from.rightGainTarget;
    to.leftGainTarget = from.leftGainTarget;
    to.position = from.position;
    to.stepFraction = from.stepFraction;
    to.stepWhole = from.stepWhole;
    to.rightRampTarget = from.rightRampTarget;
    to.leftRampTarget = from.leftRampTarget;
    to.rightRampStep = from.rightRampStep;
    to.leftRampStep = from.leftRampStep;
}

// A note on a playing voice moves to the other voice of the pair; the old one fades out over a
// ramp and plays on silently. The new note fades in from silence.
void StartNote(XmVoice* voices, XmChannel& channel, XmSample& sample) {
    XmVoice* voice = channel.currentVoice;
    if (voice->sample != nullptr) {
        XmVoice& partner = PartnerOf(voices, *voice);
        CopyVoiceHead(*voice, partner);
        voice->finalVolume = 0;
        voice->rightGainTarget = 0;
        voice->leftGainTarget = 0;
        channel.currentVoice = &partner;
        voice = &partner;
    }
    voice->sample = &sample;
    voice->positionFraction = 0;
    voice->rightGainCurrent = 0;
    voice->leftGainCurrent = 0;
    voice->rampFramesLeft = 0;
    voice->direction = 0;
    voice->position = voice->startOffset;
    voice->startOffset = 0;
}

void SetStep(XmVoice& voice, std::int32_t frequency) {
    const auto f = static_cast<std::uint64_t>(frequency);
    voice.stepWhole = static_cast<std::uint32_t>(f / XmOutputRate);
    voice.stepFraction = static_cast<std::uint32_t>(((f % XmOutputRate) << 32) / XmOutputRate);
}

}  // namespace

std::int32_t XmFinalVolume(std::int32_t volume, std::int32_t volumeOffset, std::int32_t envelopeVolume,
                           std::int32_t fadeoutVolume, std::uint32_t globalVolume) {
    // Every factor is limited to its range, so the result stays within 0..128.
    const std::int64_t w = std::clamp(volume + volumeOffset, 0, XmMaxVolume);
    const std::int64_t envelope = std::clamp(envelopeVolume, 0, XmMaxVolume);
    const std::int64_t fadeout = std::clamp(fadeoutVolume, 0, XmFixedOne);
    const std::int64_t global = std::min<std::uint32_t>(globalVolume, XmMaxVolume);
    const std::int64_t product = w * envelope * fadeout * global * XmGainScale;
    constexpr std::int64_t kHalf = std::int64_t{1} << (kFinalVolumeShift - 1);
    return static_cast<std::int32_t>((product + kHalf) >> kFinalVolumeShift);
}

std::int32_t XmFinalPanning(std::int32_t panning, std::int32_t envelopePanning) {
    const std::int32_t weight = (128 - std::abs(panning - 128)) >> 5;
    return std::clamp(panning + (envelopePanning - 32) * weight, 0, 255);
}

// Linear: 8363 * 2^((4608 - period + offset) / 768), the 768th entering as the single-precision
// value 0.0013020834. Amiga: 14317056 / (period + offset), truncated.
std::int32_t XmFrequency(bool linear, std::int32_t period, std::int32_t periodOffset) {
    const std::int32_t q = period + periodOffset;
    if (q == 0) {
        return 0;
    }
    double f = 0.0;
    if (linear) {
        const double exponent =
            static_cast<double>(4608 - period + periodOffset) * static_cast<double>(1.0f / 768.0f);
        f = std::nearbyint(8363.0 * std::exp2(exponent));
    } else {
        const std::int32_t amiga = kAmigaClock / q;  // whole hertz: the division truncates
        f = amiga;
    }
    if (!(f >= kLowestFrequency && f <= kHighestFrequency)) {
        return kLowestFrequency;
    }
    return static_cast<std::int32_t>(f);
}

void XmUpdateVoice(XmModule& module, XmChannel& channel, XmSample& sample, const XmInstrument& instrument) {
    XmAutoVibrato(channel, instrument);
    if (channel.updateFlags & XmStartNote) {
        StartNote(module.voices, channel, sample);
    }
    XmVoice& voice = *channel.currentVoice;
    channel.volume = std::clamp(channel.volume, 0, XmMaxVolume);
    if (channel.updateFlags & XmVolumeChanged) {
        voice.finalVolume = XmFinalVolume(channel.volume, channel.volumeOffset, channel.envelopeVolume,
                                          channel.fadeoutVolume, module.globalVolume);
        SetGainTargets(voice);
    }
    if (channel.updateFlags & XmPanningChanged) {
        voice.finalPanning = XmFinalPanning(channel.panning, channel.envelopePanning);
        SetGainTargets(voice);
    }
    const std::int32_t frequency =
        XmFrequency(module.flags & XmLinearFrequencyTable, channel.period, channel.periodOffset);
    if (frequency != 0) {
        SetStep(voice, frequency);
    }
}
