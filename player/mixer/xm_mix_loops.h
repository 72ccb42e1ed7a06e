#pragma once
// The mixer's inner loops. Each runs a segment whose length was worked out beforehand (up to the
// loop end, sample end, ramp end or chunk end), so the loops test nothing but their frame count.
// Positions are 32.32 fixed point in one 64-bit word; backward voices (ping-pong) step down.

#include <cstdint>
#include <cstring>

#include "player/mixer/xm_mix.h"
#include "player/mixer/xm_mix_avx2.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace xm_mix {

// Linear interpolation in integers: data[p] + (((data[p + 1] - data[p]) * w) >> 31), w being the
// top 31 bits of the position's fraction and the shift arithmetic (it rounds toward minus
// infinity). The product needs up to 48 bits.
inline std::int32_t InterpolateExact(const std::int16_t* data, std::uint64_t position) {
    const auto whole = static_cast<std::uint32_t>(position >> 32);
    const std::int32_t a = data[whole];
    const std::int64_t difference = data[whole + 1] - a;
    const std::int64_t weight = static_cast<std::uint32_t>(position) >> 1;
    return a + static_cast<std::int32_t>((difference * weight) >> 31);
}

inline float Interpolate(const std::int16_t* data, std::uint64_t position) {
    return static_cast<float>(InterpolateExact(data, position));
}

template <bool Backward>
inline std::uint64_t Advance(std::uint64_t position, std::uint64_t step) {
    return Backward ? position - step : position + step;
}

// Steady gains (no ramp), one frame.
template <bool Backward>
inline std::uint64_t MixSteadyFrame(const std::int16_t* data, std::uint64_t position, std::uint64_t step,
                                    float left, float right, float* out) {
    const float v = Interpolate(data, position);
    out[0] += v * left;
    out[1] += v * right;
    return Advance<Backward>(position, step);
}

#if defined(__SSE2__)
// The two values data[whole], data[whole + 1] as one 32-bit word (low half first).
inline int LoadPair(const std::int16_t* data, std::uint64_t position) {
    std::int32_t pair;
    std::memcpy(&pair, data + static_cast<std::uint32_t>(position >> 32), sizeof pair);
    return pair;
}

// The fractions of the next four positions, one per lane (they wrap like the position's).
template <bool Backward>
__m128i FirstFractions(std::uint64_t position, std::uint64_t step) {
    const auto s = static_cast<std::uint32_t>(step);
    const auto f = static_cast<std::uint32_t>(position);
    return Backward ? _mm_setr_epi32(static_cast<int>(f), static_cast<int>(f - s),
                                     static_cast<int>(f - 2 * s), static_cast<int>(f - 3 * s))
                    : _mm_setr_epi32(static_cast<int>(f), static_cast<int>(f + s),
                                     static_cast<int>(f + 2 * s), static_cast<int>(f + 3 * s));
}

template <bool Backward>
__m128i FractionStep(std::uint64_t step) {
    const auto s = static_cast<std::uint32_t>(step);
    return _mm_set1_epi32(static_cast<int>(Backward ? 0u - 4 * s : 4 * s));
}

// InterpolateExact for four frames, lane by lane, with 16-bit multiplies that add pairs
// (pmaddwd) and never round. Each lane holds the values a, b as two 16-bit halves and its weight
// w (31 bits) splits into wh = w >> 16 (15 bits) and wl = w & 0xFFFF; d = b - a.
//   d * wh         is one multiply-add of (a, b) with (-wh, wh).
//   d * s          with s = wl - 2^15 (fits 16 bits signed) is a * ~s + b * s, plus a: ~s = -s - 1
//                  also fits, where -s would not for s = -2^15.
//   d * wl / 2^16  = (d + d * s / 2^15) / 2, so floor(d * wl / 2^16) = (d + (d * s >> 15)) >> 1.
//   d * w / 2^31   = (d * wh + d * wl / 2^16) / 2^15, floored the same way.
// No sum leaves 32 bits: |d * wh| < 2^31 - 2^16 and |d * s| <= 65535 * 2^15.
inline __m128i InterpolatePairs(__m128i pairs, __m128i fractions) {
    const __m128i weight = _mm_srli_epi32(fractions, 1);
    const __m128i high = _mm_srli_epi32(weight, 16);
    const __m128i minusHighHigh = _mm_sub_epi16(_mm_slli_epi32(high, 16), high);
    const __m128i lowTwice = _mm_shufflehi_epi16(_mm_shufflelo_epi16(weight, 0xA0), 0xA0);
    const __m128i notSS = _mm_xor_si128(lowTwice, _mm_set1_epi32(static_cast<int>(0x80007FFFu)));
    const __m128i a = _mm_srai_epi32(_mm_slli_epi32(pairs, 16), 16);
    const __m128i d = _mm_madd_epi16(pairs, _mm_set1_epi32(0x0001FFFF));
    const __m128i dTimesHigh = _mm_madd_epi16(pairs, minusHighHigh);
    const __m128i dTimesS = _mm_add_epi32(_mm_madd_epi16(pairs, notSS), a);
    const __m128i dTimesLow = _mm_srai_epi32(_mm_add_epi32(d, _mm_srai_epi32(dTimesS, 15)), 1);
    return _mm_add_epi32(a, _mm_srai_epi32(_mm_add_epi32(dTimesHigh, dTimesLow), 15));
}

// Four interpolated values, exactly as Interpolate gives them, as floats. Moves the position
// and the fractions on.
template <bool Backward>
inline __m128 InterpolateFour(const std::int16_t* data, std::uint64_t& position, std::uint64_t step,
                              __m128i& fractions, __m128i fractionStep) {
    const std::uint64_t p1 = Advance<Backward>(position, step);
    const std::uint64_t p2 = Advance<Backward>(p1, step);
    const std::uint64_t p3 = Advance<Backward>(p2, step);
    const __m128i pairs =
        _mm_setr_epi32(LoadPair(data, position), LoadPair(data, p1), LoadPair(data, p2), LoadPair(data, p3));
    position = Advance<Backward>(p3, step);
    const __m128i values = InterpolatePairs(pairs, fractions);
    fractions = _mm_add_epi32(fractions, fractionStep);
    return _mm_cvtepi32_ps(values);
}

// Four frames per pass at steady gains.
template <bool Backward>
std::uint64_t MixSteadyFour(const std::int16_t* data, std::uint64_t position, std::uint64_t step, float left,
                            float right, float* out, std::uint32_t quads) {
    const __m128 gains = _mm_setr_ps(left, right, left, right);
    __m128i fractions = FirstFractions<Backward>(position, step);
    const __m128i fractionStep = FractionStep<Backward>(step);
    for (; quads != 0; --quads) {
        const __m128 value = InterpolateFour<Backward>(data, position, step, fractions, fractionStep);
        _mm_storeu_ps(out, _mm_add_ps(_mm_loadu_ps(out), _mm_mul_ps(_mm_unpacklo_ps(value, value), gains)));
        _mm_storeu_ps(out + 4,
                      _mm_add_ps(_mm_loadu_ps(out + 4), _mm_mul_ps(_mm_unpackhi_ps(value, value), gains)));
        out += 8;
    }
    return position;
}

// One ramping frame with the gains (left, right) held in the low lanes; they move on after it.
inline void RampFrame(__m128 value, __m128& gains, __m128 steps, float* out) {
    __m128 o = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(out)));
    o = _mm_add_ps(o, _mm_mul_ps(value, gains));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_castps_si128(o));
    gains = _mm_add_ps(gains, steps);
}

// Four ramping frames per pass: values four at a time, gains frame by frame in order.
template <bool Backward>
std::uint64_t MixRampFour(const std::int16_t* data, std::uint64_t position, std::uint64_t step, __m128& gains,
                          __m128 steps, float* out, std::uint32_t quads) {
    __m128i fractions = FirstFractions<Backward>(position, step);
    const __m128i fractionStep = FractionStep<Backward>(step);
    for (; quads != 0; --quads) {
        const __m128 value = InterpolateFour<Backward>(data, position, step, fractions, fractionStep);
        RampFrame(_mm_shuffle_ps(value, value, 0x00), gains, steps, out);
        RampFrame(_mm_shuffle_ps(value, value, 0x55), gains, steps, out + 2);
        RampFrame(_mm_shuffle_ps(value, value, 0xAA), gains, steps, out + 4);
        RampFrame(_mm_shuffle_ps(value, value, 0xFF), gains, steps, out + 6);
        out += 8;
    }
    return position;
}
#endif

// Steady gains (no ramp): all frames with AVX2 where it takes the voice, else four frames per
// pass with SSE2, then two. readable: the values that follow the sample header.
template <bool Backward>
void MixSteady(const std::int16_t* data, std::uint32_t readable, std::uint64_t position, std::uint64_t step,
               float left, float right, float* out, std::uint32_t frames, XmMixLoops loops) {
    if (loops >= XmMixLoops::Avx2 && Avx2LoopTakes(step, readable)) {
        MixSteadyAvx2(data, readable, position, step, Backward, left, right, out, frames);
        return;
    }
#if defined(__SSE2__)
    if (loops >= XmMixLoops::Sse2) {
        position = MixSteadyFour<Backward>(data, position, step, left, right, out, frames >> 2);
        out += 8 * (frames >> 2);
        frames &= 3;
    }
#endif
    for (std::uint32_t pairs = frames >> 1; pairs != 0; --pairs) {
        position = MixSteadyFrame<Backward>(data, position, step, left, right, out);
        position = MixSteadyFrame<Backward>(data, position, step, left, right, out + 2);
        out += 4;
    }
    if (frames & 1) {
        MixSteadyFrame<Backward>(data, position, step, left, right, out);
    }
}

// Ramping gains: each frame adds with the gains reached so far, then moves them by their steps.
// Eight frames per pass with AVX2 where it takes the voice, then four with SSE2, then one.
template <bool Backward>
void MixRamp(const std::int16_t* data, std::uint32_t readable, std::uint64_t position, std::uint64_t step,
             float& left, float& right, float leftStep, float rightStep, float* out, std::uint32_t frames,
             XmMixLoops loops) {
    float l = left;
    float r = right;
    if (loops >= XmMixLoops::Avx2 && Avx2LoopTakes(step, readable)) {
        position = MixRampEightsAvx2(data, readable, position, step, Backward, l, r, leftStep, rightStep, out,
                                     frames >> 3);
        out += 16 * (frames >> 3);
        frames &= 7;
    }
#if defined(__SSE2__)
    if (loops >= XmMixLoops::Sse2) {
        __m128 gains = _mm_setr_ps(l, r, 0.0f, 0.0f);
        position = MixRampFour<Backward>(data, position, step, gains,
                                         _mm_setr_ps(leftStep, rightStep, 0.0f, 0.0f), out, frames >> 2);
        out += 8 * (frames >> 2);
        frames &= 3;
        l = _mm_cvtss_f32(gains);
        r = _mm_cvtss_f32(_mm_shuffle_ps(gains, gains, 0x55));
    }
#endif
    for (; frames != 0; --frames) {
        const float v = Interpolate(data, position);
        position = Advance<Backward>(position, step);
        out[0] += v * l;
        out[1] += v * r;
        l += leftStep;
        r += rightStep;
        out += 2;
    }
    left = l;
    right = r;
}

}  // namespace xm_mix
