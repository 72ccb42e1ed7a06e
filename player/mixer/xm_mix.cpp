#include "player/mixer/xm_mix.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "player/kernels/xm_kernels.h"
#include "player/records/xm_state.h"

namespace {

// Gains are held as floats between the 255ths of the voice record.
constexpr float kGainScale = XmGainScale;

// Divisor of the frames-to-end estimate when the step without its lowest 8 fraction bits is 0
// (a step below 256 / 2^32 samples per frame), so that nothing divides by 0. The value is
// 2^32 / 44100 rounded down, one hertz as a 32.32 step at 44100 frames per second; it has to stay
// this exact number, since it decides where such a voice's segments end (the output depends on
// it: Mixer.TinyStepUsesTheFixedDivisorAndMovesOn).
constexpr std::uint64_t kTinyStepDivisor = 97391;

// A voice that keeps reaching its end without mixing a frame is given up for this call (cannot
// happen with the loader's invariants; a guard against looping for ever on odd data).
constexpr int kMaxEmptySegments = 8;

std::uint64_t PositionOf(const XmVoice& voice) {
    return std::uint64_t{voice.position} << 32 | voice.positionFraction;
}

std::uint64_t StepOf(const XmVoice& voice) {
    return std::uint64_t{voice.stepWhole} << 32 | voice.stepFraction;
}

void StorePosition(XmVoice& voice, std::int64_t position) {
    voice.position = static_cast<std::uint32_t>(static_cast<std::uint64_t>(position) >> 32);
    voice.positionFraction = static_cast<std::uint32_t>(position);
}

// Distance to the end the voice runs toward, 32.32: forward the loop end (or, from past it, the
// sample end); backward the loop start. Negative: the voice stands outside its sample.
std::int64_t DistanceToEnd(const XmVoice& voice, const XmSample& sample, std::uint64_t position) {
    const std::uint32_t loopEnd = sample.loopStart + sample.loopLength;
    if (voice.direction != 0) {
        return static_cast<std::int64_t>(position) - (std::int64_t{sample.loopStart} << 32);
    }
    const std::uint32_t end = voice.position < loopEnd ? loopEnd : sample.length;
    return (std::int64_t{end} << 32) - static_cast<std::int64_t>(position);
}

// Frames until the end: distance / step rounded up, both without their lowest 8 fraction bits.
// The divisor stays below 2^28 (steps reach 16 samples at most), so whenever the dividend fits
// 32 bits a 32-bit divide gives the same quotient, at a fraction of the cost.
std::uint64_t FramesToEnd(std::int64_t distance, std::uint64_t step) {
    std::uint64_t divisor = step >> 8;
    if (divisor == 0) {
        divisor = kTinyStepDivisor;
    }
    const std::uint64_t dividend = (static_cast<std::uint64_t>(distance) >> 8) + divisor - 1;
    if (dividend <= UINT32_MAX && divisor <= UINT32_MAX) {
        return static_cast<std::uint32_t>(dividend) / static_cast<std::uint32_t>(divisor);
    }
    return dividend / divisor;
}

// A running ramp goes on while the targets it was set up for still hold; otherwise a new ramp
// starts from the gains reached so far toward the current targets.
void SetUpRamp(XmVoice& voice) {
    if (voice.rampFramesLeft > 0 && voice.rightGainTarget == voice.rightRampTarget &&
        voice.leftGainTarget == voice.leftRampTarget) {
        return;
    }
    voice.rightRampTarget = static_cast<std::int16_t>(voice.rightGainTarget);
    voice.leftRampTarget = static_cast<std::int16_t>(voice.leftGainTarget);
    const std::int32_t right = voice.rightGainTarget - voice.rightGainCurrent;
    const std::int32_t left = voice.leftGainTarget - voice.leftGainCurrent;
    voice.rightRampStep = right != 0 ? static_cast<float>(right) * XmRampRate : 0.0f;
    voice.leftRampStep = left != 0 ? static_cast<float>(left) * XmRampRate : 0.0f;
    if (right != 0 || left != 0) {
        voice.rampFramesLeft = XmRampFrames;
    }
}

// lroundf (halves away from zero) without the library call, for |value| < 2^31: value minus
// its truncation is exact in float.
std::int32_t RoundHalfAway(float value) {
    const auto whole = static_cast<std::int32_t>(value);
    const float rest = value - static_cast<float>(whole);
    return whole + (rest >= 0.5f ? 1 : 0) - (rest <= -0.5f ? 1 : 0);
}

template <bool Backward>
void MixRampSegment(XmVoice& voice, const std::int16_t* data, std::uint64_t position, std::uint64_t step,
                    float* out, std::uint32_t frames) {
    float left = static_cast<float>(voice.leftGainCurrent) / kGainScale;
    float right = static_cast<float>(voice.rightGainCurrent) / kGainScale;
    const std::uint32_t readable = voice.sample->length + XmSampleSpareValues;
    const XmRampKernel ramp = Backward ? XmKernelsInUse().rampBackward : XmKernelsInUse().rampForward;
    ramp(data, readable, position, step, left, right, voice.leftRampStep, voice.rightRampStep, out, frames);
    voice.leftGainCurrent = RoundHalfAway(left * kGainScale);
    voice.rightGainCurrent = RoundHalfAway(right * kGainScale);
}

template <bool Backward>
void MixSteadySegment(const XmVoice& voice, const std::int16_t* data, std::uint64_t position,
                      std::uint64_t step, float* out, std::uint32_t frames) {
    if (voice.leftGainTarget == 0 && voice.rightGainTarget == 0) {
        return;  // adds nothing but zeros: only the position moves
    }
    const float left = static_cast<float>(voice.leftGainTarget) / kGainScale;
    const float right = static_cast<float>(voice.rightGainTarget) / kGainScale;
    const std::uint32_t readable = voice.sample->length + XmSampleSpareValues;
    const XmSteadyKernel steady = Backward ? XmKernelsInUse().steadyBackward : XmKernelsInUse().steadyForward;
    steady(data, readable, position, step, left, right, out, frames);
}

template <bool Backward>
void MixFrames(XmVoice& voice, const std::int16_t* data, std::uint64_t position, std::uint64_t step,
               float* out, std::uint32_t frames, bool ramping) {
    if (ramping) {
        MixRampSegment<Backward>(voice, data, position, step, out, frames);
    } else {
        MixSteadySegment<Backward>(voice, data, position, step, out, frames);
    }
}

// Mixes one segment. A backward segment toward a loop start at 0 may, through the rounding of
// the frames-to-end estimate, put its last frame a fraction of a sample before the first value;
// that frame reads the first value instead of the one before it, which does not exist.
void MixSegment(XmVoice& voice, const std::int16_t* data, std::uint64_t position, std::uint64_t step,
                float* out, std::uint32_t frames, bool ramping) {
    if (voice.direction == 0) {
        MixFrames<false>(voice, data, position, step, out, frames, ramping);
        return;
    }
    const auto last = static_cast<std::int64_t>(position) - static_cast<std::int64_t>(step * (frames - 1));
    if (last >= 0) {
        MixFrames<true>(voice, data, position, step, out, frames, ramping);
        return;
    }
    MixFrames<true>(voice, data, position, step, out, frames - 1, ramping);
    MixFrames<true>(voice, data, 0, step, out + std::size_t{2} * (frames - 1), 1, ramping);
}

// After a ramp segment: the ramp counts down; at its end the gains are exactly the targets.
void FinishRamp(XmVoice& voice, std::uint32_t frames) {
    voice.rampFramesLeft =
        static_cast<std::int16_t>(voice.rampFramesLeft - static_cast<std::int32_t>(frames));
    if (voice.rampFramesLeft <= 0) {
        voice.rampFramesLeft = 0;
        voice.rightRampStep = 0.0f;
        voice.leftRampStep = 0.0f;
        voice.rightGainCurrent = voice.rightGainTarget;
        voice.leftGainCurrent = voice.leftGainTarget;
    }
}

// Forward loop: past the loop end, loop start + the overshoot modulo the loop length; short of
// it (the frames-to-end estimate may stop a hair early), back by one loop length.
std::int64_t WrapForward(std::int64_t position, const XmSample& sample) {
    const std::int64_t loopEnd = std::int64_t{sample.loopStart} + sample.loopLength;
    const std::int64_t whole = position >> 32;
    if (whole >= loopEnd) {
        std::int64_t overshoot = whole - loopEnd;
        if (overshoot >= sample.loopLength) {  // a step longer than the loop: rare, so no modulo else
            overshoot %= sample.loopLength;
        }
        return (sample.loopStart + overshoot) << 32 | (position & 0xFFFFFFFF);
    }
    return position - (std::int64_t{sample.loopLength} << 32);
}

// Ping-pong: mirror at the end reached (new = 2 * end - old - 2^-32) and flip the direction,
// again and again while the mirrored position lies beyond the other end. Two mirrors move the
// position by exactly twice the loop length, so the bouncing is worked out with one modulo.
std::int64_t BouncePingPong(std::int64_t position, const XmSample& sample, std::uint8_t& direction) {
    const std::int64_t start = std::int64_t{sample.loopStart} << 32;
    const std::int64_t length = std::int64_t{sample.loopLength} << 32;
    const std::int64_t end = start + length;
    if (direction == 0) {
        if (position < end) {  // stopped short of the end: lands just past it, going back
            direction = 1;
            return 2 * end - 1 - position;
        }
        const std::int64_t over = (position - end) % (2 * length);
        direction = over < length ? 1 : 0;
        return over < length ? end - 1 - over : start + (over - length);
    }
    if (position >= start) {  // stopped short of the start: lands just before it, going forward
        direction = 0;
        return 2 * start - 1 - position;
    }
    const std::int64_t over = (start - 1 - position) % (2 * length);
    direction = over < length ? 0 : 1;
    return over < length ? start + over : end - 1 - (over - length);
}

// End of the sample or loop reached in the segment just mixed. A wrap or bounce that would land
// before the first value (loop start 0, end not quite reached) starts at the first value instead
// of leaving the voice outside its sample for good.
void ReachEnd(XmVoice& voice, const XmSample& sample, std::int64_t position) {
    if (sample.loopKind == XmLoopForward) {
        position = WrapForward(position, sample);
    } else if (sample.loopKind == XmLoopPingPong) {
        position = BouncePingPong(position, sample, voice.direction);
    } else {
        voice.sample = nullptr;
        voice.position = 0;
        voice.positionFraction = 0;
        return;
    }
    StorePosition(voice, std::max<std::int64_t>(position, 0));
}

}  // namespace

// A voice's chunk is cut into segments that end exactly at the loop end, the sample end, the end
// of a ramp or the end of the chunk.
void XmMixVoice(XmVoice& voice, float* destination, std::uint32_t frames) {
    int emptySegments = 0;
    while (frames > 0 && voice.sample != nullptr && emptySegments < kMaxEmptySegments) {
        const XmSample& sample = *voice.sample;
        const std::uint64_t position = PositionOf(voice);
        const std::int64_t distance = DistanceToEnd(voice, sample, position);
        if (distance < 0) {
            return;  // outside its sample: silent until its next note start
        }
        const std::uint64_t step = StepOf(voice);
        const std::uint64_t toEnd = FramesToEnd(distance, step);
        std::uint32_t m = static_cast<std::uint32_t>(std::min<std::uint64_t>(toEnd, frames));
        SetUpRamp(voice);
        const bool ramping = voice.rampFramesLeft > 0;
        if (ramping) {
            m = std::min<std::uint32_t>(m, static_cast<std::uint32_t>(voice.rampFramesLeft));
        }
        bool endReached = toEnd <= m;
        if (m > 0) {
            MixSegment(voice, sample.data(), position, step, destination, m, ramping);
        }
        if (ramping) {
            FinishRamp(voice, m);
        }
        const std::uint64_t moved = step * m;
        const auto newPosition =
            static_cast<std::int64_t>(voice.direction != 0 ? position - moved : position + moved);
        StorePosition(voice, newPosition);
        destination += std::size_t{2} * m;
        frames -= m;
        emptySegments = m == 0 ? emptySegments + 1 : 0;
        // The estimate may leave a segment that stops one frame short of the end a hair past
        // it; the end is then handled now, or the voice would stand outside its loop for good.
        const auto here = static_cast<std::int64_t>(position);
        endReached = endReached ||
                     (voice.direction != 0 ? newPosition < here - distance : newPosition >= here + distance);
        if (endReached) {
            ReachEnd(voice, sample, newPosition);
        }
    }
}

namespace {

// A replaced voice that has faded out (not its channel's current voice, no ramp running, both
// gains and both targets 0) is left out. Mixing it would add only zeros and move its position,
// loop or end its sample; none of that is ever heard: nothing but a note start makes it its
// channel's voice again (the voice update, the sequencer and its effects write to the current
// voice only), and that note start overwrites every field of it (the head copied from the
// partner, then sample, fraction, gains, ramp and direction). Its state until then is read by
// nobody, so skipping it leaves every output value as it was.
bool FadedOut(const XmVoice& voice, const XmChannel& channel) {
    return channel.currentVoice != &voice && voice.rampFramesLeft == 0 && voice.leftGainCurrent == 0 &&
           voice.rightGainCurrent == 0 && voice.leftGainTarget == 0 && voice.rightGainTarget == 0;
}

}  // namespace

void XmMixVoices(XmModule& module, float* destination, std::uint32_t frames) {
    const std::uint32_t voices = 2 * module.channelCount;
    for (std::uint32_t v = 0; v < voices; ++v) {
        XmVoice& voice = module.voices[v];
        if (voice.sample != nullptr && !FadedOut(voice, module.channels[v >> 1])) {
            XmMixVoice(voice, destination, frames);
        }
    }
}
