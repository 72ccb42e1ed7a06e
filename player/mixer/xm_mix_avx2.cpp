#include "player/mixer/xm_mix_avx2.h"

#if XM_MIX_HAS_AVX2

#include <immintrin.h>

// Only the functions marked so are compiled for AVX2; the rest of the program keeps running on
// processors without it. FMA stays off on purpose: a fused multiply-add rounds once where the
// other loops round twice, and the output would no longer be the same bit for bit.
#define XM_AVX2 __attribute__((target("avx2")))

namespace xm_mix {
namespace {

// Eight 32.32 positions are held in two vectors of four 64-bit lanes, frames 0-3 and 4-7. The
// whole parts and the fractions come out of them with one shuffle each, which works inside each
// 128-bit half, so their lanes hold the frames in the order 0, 1, 4, 5 | 2, 3, 6, 7.
XM_AVX2 inline __m256i WholeParts(__m256i first, __m256i second) {
    return _mm256_castps_si256(
        _mm256_shuffle_ps(_mm256_castsi256_ps(first), _mm256_castsi256_ps(second), _MM_SHUFFLE(3, 1, 3, 1)));
}

XM_AVX2 inline __m256i Fractions(__m256i first, __m256i second) {
    return _mm256_castps_si256(
        _mm256_shuffle_ps(_mm256_castsi256_ps(first), _mm256_castsi256_ps(second), _MM_SHUFFLE(2, 0, 2, 0)));
}

// The pairs data[whole], data[whole + 1] of the eight lanes, read from a window of 17 values
// data[base..base + 16] with base at most the lowest whole part, so that each lane's offset
// whole - base lies in 0..15. Two loads hold the window as pairs starting at even and at odd
// offsets; each lane takes its pair by half its offset from one of them, chosen by the offset's
// lowest bit (moved to the sign bit, which the blend reads).
XM_AVX2 inline __m256i PairsFromWindow(const std::int16_t* data, std::uint32_t base, __m256i whole) {
    const __m256i evenPairs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + base));
    const __m256i oddPairs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + base + 1));
    const __m256i offsets = _mm256_sub_epi32(whole, _mm256_set1_epi32(static_cast<int>(base)));
    const __m256i halves = _mm256_srli_epi32(offsets, 1);
    const __m256 even = _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(evenPairs, halves));
    const __m256 odd = _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(oddPairs, halves));
    const __m256 oddOffset = _mm256_castsi256_ps(_mm256_slli_epi32(offsets, 31));
    return _mm256_castps_si256(_mm256_blendv_ps(even, odd, oddOffset));
}

// InterpolateExact for eight lanes: a + ((d * w) >> 31), d = b - a, w = fraction >> 1. The
// product |d * w| < 2^17 * 2^31 is exact in the 64-bit signed multiply (even lanes, then the odd
// lanes moved down). Bits 31 to 62 of it are the low 32 bits of the arithmetic shift, and the
// shifted value (|d| at most) fits 32 bits, so those bits are the whole of it in either lane.
XM_AVX2 inline __m256i InterpolatePairs(__m256i pairs, __m256i fractions) {
    const __m256i a = _mm256_srai_epi32(_mm256_slli_epi32(pairs, 16), 16);
    const __m256i difference = _mm256_sub_epi32(_mm256_srai_epi32(pairs, 16), a);
    const __m256i weight = _mm256_srli_epi32(fractions, 1);
    const __m256i even = _mm256_srli_epi64(_mm256_mul_epi32(difference, weight), 31);
    const __m256i odd = _mm256_slli_epi64(
        _mm256_mul_epi32(_mm256_srli_epi64(difference, 32), _mm256_srli_epi64(weight, 32)), 1);
    return _mm256_add_epi32(a, _mm256_blend_epi32(even, odd, 0xAA));
}

// out[0..15] += the eight values (lanes in the order 0, 1, 4, 5 | 2, 3, 6, 7) times the gains.
// Unpacking the values with themselves gives (v, v) pairs of frames 0-3, then 4-7, in order.
// Multiply, then add: the same two roundings as the scalar loop.
XM_AVX2 inline void AddEight(__m256 values, __m256 gains, float* out) {
    const __m256 firstFour = _mm256_mul_ps(_mm256_unpacklo_ps(values, values), gains);
    const __m256 lastFour = _mm256_mul_ps(_mm256_unpackhi_ps(values, values), gains);
    _mm256_storeu_ps(out, _mm256_add_ps(_mm256_loadu_ps(out), firstFour));
    _mm256_storeu_ps(out + 8, _mm256_add_ps(_mm256_loadu_ps(out + 8), lastFour));
}

// Four positions one stride apart, starting at position.
XM_AVX2 inline __m256i SetPositions(std::uint64_t position, std::uint64_t stride) {
    return _mm256_setr_epi64x(static_cast<long long>(position), static_cast<long long>(position + stride),
                              static_cast<long long>(position + 2 * stride),
                              static_cast<long long>(position + 3 * stride));
}

}  // namespace

bool ProcessorRunsAvx2() {
    __builtin_cpu_init();  // may run before the library's own start-up code has
    return __builtin_cpu_supports("avx2") != 0;
}

// A backward voice steps by the step's two's complement: positions move modulo 2^64 exactly as
// position - step does. The window of a pass starts at its lowest whole part (frame 0 forward,
// frame 7 backward), or lower near the end of the values: every pair the loop reads lies inside
// them (the scalar loop reads the same pairs), so the highest whole part is at most readable - 2
// and a window ending at the last value still holds it at an offset of at most 15.
XM_AVX2 std::uint64_t MixSteadyEightsAvx2(const std::int16_t* data, std::uint32_t readable,
                                          std::uint64_t position, std::uint64_t step, bool backward,
                                          float left, float right, float* out, std::uint32_t passes) {
    const std::uint64_t stride = backward ? 0 - step : step;
    __m256i first = SetPositions(position, stride);
    __m256i second = SetPositions(position + 4 * stride, stride);
    const __m256i eightStrides = _mm256_set1_epi64x(static_cast<long long>(8 * stride));
    const __m256 gains = _mm256_setr_ps(left, right, left, right, left, right, left, right);
    const std::uint32_t lastBase = readable - kWindowValues;
    std::uint64_t lowest = backward ? position + 7 * stride : position;
    for (; passes != 0; --passes) {
        const auto lowestWhole = static_cast<std::uint32_t>(lowest >> 32);
        const std::uint32_t base = lowestWhole < lastBase ? lowestWhole : lastBase;
        const __m256i pairs = PairsFromWindow(data, base, WholeParts(first, second));
        AddEight(_mm256_cvtepi32_ps(InterpolatePairs(pairs, Fractions(first, second))), gains, out);
        first = _mm256_add_epi64(first, eightStrides);
        second = _mm256_add_epi64(second, eightStrides);
        lowest += 8 * stride;
        out += 16;
    }
    return lowest - (backward ? 7 * stride : 0);
}

}  // namespace xm_mix

#else

namespace xm_mix {

bool ProcessorRunsAvx2() {
    return false;
}

std::uint64_t MixSteadyEightsAvx2(const std::int16_t*, std::uint32_t, std::uint64_t position, std::uint64_t,
                                  bool, float, float, float*, std::uint32_t) {
    return position;
}

}  // namespace xm_mix

#endif
