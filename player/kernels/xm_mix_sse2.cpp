// The mixer's SSE2 kernels: four frames per pass, computing exactly what the scalar kernels do.

#include "player/kernels/xm_kernels_simd.h"

#if XM_KERNELS_X86

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "player/kernels/xm_mix_scalar.h"
#include "player/kernels/xm_mix_wide.h"

namespace xm_kernels {
namespace {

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

// InterpolateExact (xm_mix_scalar.h) for four frames, lane by lane, with 16-bit multiplies that
// add pairs (pmaddwd) and never round. Each lane holds the values a, b as two 16-bit halves and
// its weight w (31 bits) splits into wh = w >> 16 (15 bits) and wl = w & 0xFFFF; d = b - a.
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
}  // namespace

// Four frames per pass, then the scalar kernel.
template <bool Backward>
void MixSteadySse2(const std::int16_t* data, std::uint32_t readable, std::uint64_t position,
                   std::uint64_t step, float left, float right, float* out, std::uint32_t frames) {
    position = MixSteadyFour<Backward>(data, position, step, left, right, out, frames >> 2);
    MixSteadyScalar<Backward>(data, readable, position, step, left, right,
                              out + std::size_t{8} * (frames >> 2), frames & 3);
}

// Four frames per pass, gains frame by frame in order, then the scalar kernel.
template <bool Backward>
void MixRampSse2(const std::int16_t* data, std::uint32_t readable, std::uint64_t position, std::uint64_t step,
                 float& left, float& right, float leftStep, float rightStep, float* out,
                 std::uint32_t frames) {
    __m128 gains = _mm_setr_ps(left, right, 0.0f, 0.0f);
    position = MixRampFour<Backward>(data, position, step, gains,
                                     _mm_setr_ps(leftStep, rightStep, 0.0f, 0.0f), out, frames >> 2);
    left = _mm_cvtss_f32(gains);
    right = _mm_cvtss_f32(_mm_shuffle_ps(gains, gains, 0x55));
    MixRampScalar<Backward>(data, readable, position, step, left, right, leftStep, rightStep,
                            out + std::size_t{8} * (frames >> 2), frames & 3);
}

template void MixSteadySse2<false>(const std::int16_t*, std::uint32_t, std::uint64_t, std::uint64_t, float,
                                   float, float*, std::uint32_t);
template void MixSteadySse2<true>(const std::int16_t*, std::uint32_t, std::uint64_t, std::uint64_t, float,
                                  float, float*, std::uint32_t);
template void MixRampSse2<false>(const std::int16_t*, std::uint32_t, std::uint64_t, std::uint64_t, float&,
                                 float&, float, float, float*, std::uint32_t);
template void MixRampSse2<true>(const std::int16_t*, std::uint32_t, std::uint64_t, std::uint64_t, float&,
                                float&, float, float, float*, std::uint32_t);

}  // namespace xm_kernels

#endif
