// The mixer's AVX2 kernels: eight frames per pass, computing exactly what the scalar kernels do.

#include "player/kernels/xm_kernels_simd.h"

#if XM_KERNELS_X86

#include <immintrin.h>

#include <cstdint>

#include "player/kernels/xm_mix_wide.h"

// Only the functions marked so are compiled for AVX2; the rest of the program keeps running on
// processors without it. FMA stays off on purpose: a fused multiply-add rounds once where the
// other loops round twice, and the output would no longer be the same bit for bit.
#define XM_AVX2 __attribute__((target("avx2")))

namespace xm_kernels {
namespace {

// Values of the window each pass of eight frames reads its pairs from.
constexpr std::uint32_t kWindowValues = 17;

// Whether the AVX2 kernels take a voice: a step below 2 samples per frame, so that eight
// frames read pairs at most 15 values past the lowest, and a sample of at least a window's
// values.
bool Avx2Takes(std::uint64_t step, std::uint32_t readable) {
    return (step >> 33) == 0 && readable >= kWindowValues;
}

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
// data[base..base + 16], base being the lowest lane's whole part or, near the end of the
// values, lastBase, so that each lane's offset whole - base lies in 0..15. Two loads hold the
// window as pairs starting at even and at odd offsets; each lane takes its pair by half its
// offset from one of them, chosen by the offset's lowest bit (moved to the sign bit, which the
// blend reads).
XM_AVX2 inline __m256i PairsFromWindow(const std::int16_t* data, __m256i whole, __m256i lowestLane,
                                       __m256i lastBase) {
    const __m256i base = _mm256_min_epu32(_mm256_permutevar8x32_epi32(whole, lowestLane), lastBase);
    const std::int16_t* window = data + static_cast<std::uint32_t>(_mm256_cvtsi256_si32(base));
    const __m256i evenPairs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(window));
    const __m256i oddPairs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(window + 1));
    const __m256i offsets = _mm256_sub_epi32(whole, base);
    const __m256i halves = _mm256_srli_epi32(offsets, 1);
    const __m256 even = _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(evenPairs, halves));
    const __m256 odd = _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(oddPairs, halves));
    const __m256 oddOffset = _mm256_castsi256_ps(_mm256_slli_epi32(offsets, 31));
    return _mm256_castps_si256(_mm256_blendv_ps(even, odd, oddOffset));
}

// InterpolateExact (xm_mix_scalar.h) for eight lanes, with d = b - a and w = fraction >> 1. a and d
// come from 16-bit multiply-adds of the pair (a, b) with (1, 0) and (-1, 1), exact in 32 bits.
// The product |d * w| < 2^17 * 2^31 is exact in the 64-bit signed multiply (even lanes, then
// the odd lanes moved down). Bits 31 to 62 of it are the low 32 bits of the arithmetic shift,
// and the shifted value (|d| at most) fits 32 bits, so those bits are the whole of it in either
// lane.
XM_AVX2 inline __m256i InterpolatePairs(__m256i pairs, __m256i fractions) {
    const __m256i a = _mm256_madd_epi16(pairs, _mm256_set1_epi32(1));
    const __m256i difference = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x0001FFFF));
    const __m256i weight = _mm256_srli_epi32(fractions, 1);
    const __m256i even = _mm256_srli_epi64(_mm256_mul_epi32(difference, weight), 31);
    const __m256i odd = _mm256_slli_epi64(
        _mm256_mul_epi32(_mm256_srli_epi64(difference, 32), _mm256_srli_epi64(weight, 32)), 1);
    return _mm256_add_epi32(a, _mm256_blend_epi32(even, odd, 0xAA));
}

// out[0..15] += the eight values (lanes in the order 0, 1, 4, 5 | 2, 3, 6, 7) times the gains of
// frames 0-3 and 4-7 as (left, right) pairs. Unpacking the values with themselves gives (v, v)
// pairs of frames 0-3, then 4-7, in order. Multiply, then add: the same two roundings as the
// scalar kernel.
XM_AVX2 inline void AddEight(__m256 values, __m256 firstGains, __m256 lastGains, float* out) {
    const __m256 firstFour = _mm256_mul_ps(_mm256_unpacklo_ps(values, values), firstGains);
    const __m256 lastFour = _mm256_mul_ps(_mm256_unpackhi_ps(values, values), lastGains);
    _mm256_storeu_ps(out, _mm256_add_ps(_mm256_loadu_ps(out), firstFour));
    _mm256_storeu_ps(out + 8, _mm256_add_ps(_mm256_loadu_ps(out + 8), lastFour));
}

// A 32.32 position or stride as the signed 64-bit lane the intrinsics take (the same bits).
inline long long AsLane(std::uint64_t value) {
    return static_cast<long long>(value);
}

// Four positions one stride apart, starting at position.
XM_AVX2 inline __m256i SetPositions(std::uint64_t position, std::uint64_t stride) {
    return _mm256_setr_epi64x(AsLane(position), AsLane(position + stride), AsLane(position + 2 * stride),
                              AsLane(position + 3 * stride));
}

// What a run of passes needs: the positions of the pass's frames 0-3 and 4-7, how far a pass
// moves them, the lane of the lowest position (frame 0 forward, frame 7 backward) and the
// highest window start. A backward voice steps by the step's two's complement: positions move
// modulo 2^64 exactly as position - step does.
struct EightFrames {
    __m256i first;
    __m256i second;
    __m256i eightStrides;
    __m256i lowestLane;
    __m256i lastBase;
};

XM_AVX2 inline EightFrames StartEightFrames(std::uint32_t readable, std::uint64_t position,
                                            std::uint64_t stride, bool backward) {
    return {SetPositions(position, stride), SetPositions(position + 4 * stride, stride),
            _mm256_set1_epi64x(AsLane(8 * stride)), _mm256_set1_epi32(backward ? 7 : 0),
            _mm256_set1_epi32(static_cast<int>(readable - kWindowValues))};
}

// The values of the pass's eight frames as floats (lanes in the order 0, 1, 4, 5 | 2, 3, 6, 7);
// moves the positions on to the next pass. Every pair the loops read lies inside the values
// (the scalar kernel reads the same pairs), so the highest whole part is at most readable - 2 and
// a window ending at the last value, where lastBase puts it, still holds it at an offset of at
// most 15.
XM_AVX2 inline __m256 NextEightValues(const std::int16_t* data, EightFrames& frames) {
    const __m256i whole = WholeParts(frames.first, frames.second);
    const __m256i pairs = PairsFromWindow(data, whole, frames.lowestLane, frames.lastBase);
    const __m256i values = InterpolatePairs(pairs, Fractions(frames.first, frames.second));
    frames.first = _mm256_add_epi64(frames.first, frames.eightStrides);
    frames.second = _mm256_add_epi64(frames.second, frames.eightStrides);
    return _mm256_cvtepi32_ps(values);
}

// The ramping gains of four frames as (left, right) pairs in frame order, from the gains of the
// first (low lanes of gains, which move on by four steps): each frame's gains are the last
// frame's plus the steps, added one frame after the other as the scalar kernel does.
XM_AVX2 inline __m256 FourRampGains(__m128& gains, __m128 steps) {
    const __m128 g0 = gains;
    const __m128 g1 = _mm_add_ps(g0, steps);
    const __m128 g2 = _mm_add_ps(g1, steps);
    const __m128 g3 = _mm_add_ps(g2, steps);
    gains = _mm_add_ps(g3, steps);
    return _mm256_set_m128(_mm_movelh_ps(g2, g3), _mm_movelh_ps(g0, g1));
}

// The last frames of a steady run, 1 to 7 (count), as one pass whose lanes past them are left
// out of the loads and stores of out. Their window starts at the lowest position among those
// frames (frame count - 1 backward), so their offsets lie in 0..15 as in a whole pass; the
// lanes past them may stand anywhere, even outside the sample, but read only the window.
XM_AVX2 inline void AddTail(const std::int16_t* data, EightFrames frames, __m256 gains, float* out,
                            std::uint32_t count, bool backward) {
    static constexpr int kLaneOfFrame[8] = {0, 1, 4, 5, 2, 3, 6, 7};
    frames.lowestLane = _mm256_set1_epi32(backward ? kLaneOfFrame[count - 1] : 0);
    const __m256 values = NextEightValues(data, frames);
    const __m256i floats = _mm256_set1_epi32(static_cast<int>(2 * count));
    const __m256i firstMask = _mm256_cmpgt_epi32(floats, _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i lastMask = _mm256_cmpgt_epi32(floats, _mm256_setr_epi32(8, 9, 10, 11, 12, 13, 14, 15));
    const __m256 firstFour = _mm256_mul_ps(_mm256_unpacklo_ps(values, values), gains);
    const __m256 lastFour = _mm256_mul_ps(_mm256_unpackhi_ps(values, values), gains);
    _mm256_maskstore_ps(out, firstMask, _mm256_add_ps(_mm256_maskload_ps(out, firstMask), firstFour));
    _mm256_maskstore_ps(out + 8, lastMask, _mm256_add_ps(_mm256_maskload_ps(out + 8, lastMask), lastFour));
}

// Adds count frames at steady gains into out, exactly as MixSteadyFrame would one by one: eight
// per pass and the last ones in one pass of their own. Only where Avx2Takes().
XM_AVX2 void MixSteadyEights(const std::int16_t* data, std::uint32_t readable, std::uint64_t position,
                             std::uint64_t step, bool backward, float left, float right, float* out,
                             std::uint32_t count) {
    const std::uint64_t stride = backward ? 0 - step : step;
    EightFrames frames = StartEightFrames(readable, position, stride, backward);
    const __m256 gains = _mm256_setr_ps(left, right, left, right, left, right, left, right);
    for (std::uint32_t pass = 0; pass != count >> 3; ++pass) {
        AddEight(NextEightValues(data, frames), gains, gains, out);
        out += 16;
    }
    if ((count & 7) != 0) {
        AddTail(data, frames, gains, out, count & 7, backward);
    }
}

// Adds 8 * passes frames with ramping gains into out, exactly as MixRampScalar would one by one;
// the gains reached are passed back, and the position after the frames returned. Only where
// Avx2Takes().
XM_AVX2 std::uint64_t MixRampEights(const std::int16_t* data, std::uint32_t readable, std::uint64_t position,
                                    std::uint64_t step, bool backward, float& left, float& right,
                                    float leftStep, float rightStep, float* out, std::uint32_t passes) {
    const std::uint64_t stride = backward ? 0 - step : step;
    EightFrames frames = StartEightFrames(readable, position, stride, backward);
    __m128 gains = _mm_setr_ps(left, right, 0.0f, 0.0f);
    const __m128 steps = _mm_setr_ps(leftStep, rightStep, 0.0f, 0.0f);
    for (std::uint32_t pass = 0; pass != passes; ++pass) {
        const __m256 firstFour = FourRampGains(gains, steps);
        const __m256 lastFour = FourRampGains(gains, steps);
        AddEight(NextEightValues(data, frames), firstFour, lastFour, out);
        out += 16;
    }
    left = _mm_cvtss_f32(gains);
    right = _mm_cvtss_f32(_mm_shuffle_ps(gains, gains, 0x55));
    return position + std::uint64_t{8} * passes * stride;
}

}  // namespace

bool ProcessorRunsAvx2() {
    __builtin_cpu_init();  // may run before the library's own start-up code has
    return __builtin_cpu_supports("avx2") != 0;
}

// Every frame in passes of eight where the voice is taken, else the SSE2 kernel.
template <bool Backward>
void MixSteadyAvx2(const std::int16_t* data, std::uint32_t readable, std::uint64_t position,
                   std::uint64_t step, float left, float right, float* out, std::uint32_t frames) {
    if (Avx2Takes(step, readable)) {
        MixSteadyEights(data, readable, position, step, Backward, left, right, out, frames);
    } else {
        MixSteadySse2<Backward>(data, readable, position, step, left, right, out, frames);
    }
}

// Eight frames per pass where the voice is taken, then the SSE2 kernel.
template <bool Backward>
void MixRampAvx2(const std::int16_t* data, std::uint32_t readable, std::uint64_t position, std::uint64_t step,
                 float& left, float& right, float leftStep, float rightStep, float* out,
                 std::uint32_t frames) {
    if (Avx2Takes(step, readable)) {
        position = MixRampEights(data, readable, position, step, Backward, left, right, leftStep, rightStep,
                                 out, frames >> 3);
        out += std::size_t{16} * (frames >> 3);
        frames &= 7;
    }
    MixRampSse2<Backward>(data, readable, position, step, left, right, leftStep, rightStep, out, frames);
}

template void MixSteadyAvx2<false>(const std::int16_t*, std::uint32_t, std::uint64_t, std::uint64_t, float,
                                   float, float*, std::uint32_t);
template void MixSteadyAvx2<true>(const std::int16_t*, std::uint32_t, std::uint64_t, std::uint64_t, float,
                                  float, float*, std::uint32_t);
template void MixRampAvx2<false>(const std::int16_t*, std::uint32_t, std::uint64_t, std::uint64_t, float&,
                                 float&, float, float, float*, std::uint32_t);
template void MixRampAvx2<true>(const std::int16_t*, std::uint32_t, std::uint64_t, std::uint64_t, float&,
                                float&, float, float, float*, std::uint32_t);

}  // namespace xm_kernels

#endif
