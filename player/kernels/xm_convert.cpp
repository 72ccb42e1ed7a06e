#include "player/kernels/xm_convert.h"

#include <algorithm>
#include <cmath>

#include "player/kernels/xm_kernels.h"
#include "player/kernels/xm_kernels_simd.h"
#include "player/records/xm_state.h"

namespace {

std::int32_t EffectiveDivisor(std::int32_t divisor) {
    return divisor > 0 ? divisor : XmUnityGainDivisor;
}

// Rounds in the default floating-point environment: to nearest, ties to even.
float RoundAndLimit(float value) {
    return std::clamp(std::nearbyint(value), -32768.0f, 32767.0f);
}

// 1.5 x 2^23: adding and taking it away again leaves a float in -2^22..2^22 rounded to an
// integer by the current rounding mode (to nearest, ties to even), with plain arithmetic that
// the compiler can vectorise. Limiting first is the same as limiting after, the limits being
// integers.
constexpr float kRoundingShift = 12582912.0f;

}  // namespace

namespace xm_kernels {

void ConvertUnityScalar(const float* values, std::int16_t* out, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
        const float limited = std::min(std::max(values[i], -32768.0f), 32767.0f);
        out[i] =
            static_cast<std::int16_t>(static_cast<std::int32_t>((limited + kRoundingShift) - kRoundingShift));
    }
}

}  // namespace xm_kernels

std::int16_t XmConvertSample(float value, std::int32_t divisor) {
    const auto limited = static_cast<std::int32_t>(RoundAndLimit(value));
    return static_cast<std::int16_t>(limited * XmUnityGainDivisor / EffectiveDivisor(divisor));
}

void XmConvertValues(const float* values, std::int16_t* out, std::uint32_t count, std::int32_t divisor) {
    const std::int32_t d = EffectiveDivisor(divisor);
    if (d == XmUnityGainDivisor) {
        XmKernelsInUse().convertUnity(values, out, count);
        return;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto limited = static_cast<std::int32_t>(RoundAndLimit(values[i]));
        out[i] = static_cast<std::int16_t>(limited * XmUnityGainDivisor / d);
    }
}

// The wider conversion kernels, on x86 builds.
#if XM_KERNELS_X86

#include <immintrin.h>

namespace xm_kernels {

// Eight values per pass: limited, converted in the default rounding mode (to nearest, ties to
// even) and packed to 16 bits.
void ConvertUnitySse2(const float* values, std::int16_t* out, std::uint32_t count) {
    const __m128 low = _mm_set1_ps(-32768.0f);
    const __m128 high = _mm_set1_ps(32767.0f);
    std::uint32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128 a = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(values + i), low), high);
        const __m128 b = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(values + i + 4), low), high);
        const __m128i packed = _mm_packs_epi32(_mm_cvtps_epi32(a), _mm_cvtps_epi32(b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), packed);
    }
    ConvertUnityScalar(values + i, out + i, count - i);
}

namespace {

// Sixteen values per pass, as ConvertUnitySse2 does eight. The pack works inside each 128-bit
// half, giving values 0-3, 8-11 | 4-7, 12-15; the 64-bit lanes taken in the order 0, 2, 1, 3
// put them back in order. Returns how many it converted.
__attribute__((target("avx2"))) std::uint32_t ConvertSixteens(const float* values, std::int16_t* out,
                                                              std::uint32_t count) {
    const __m256 low = _mm256_set1_ps(-32768.0f);
    const __m256 high = _mm256_set1_ps(32767.0f);
    std::uint32_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m256 a = _mm256_min_ps(_mm256_max_ps(_mm256_loadu_ps(values + i), low), high);
        const __m256 b = _mm256_min_ps(_mm256_max_ps(_mm256_loadu_ps(values + i + 8), low), high);
        const __m256i packed = _mm256_packs_epi32(_mm256_cvtps_epi32(a), _mm256_cvtps_epi32(b));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permute4x64_epi64(packed, 0xD8));
    }
    return i;
}

}  // namespace

void ConvertUnityAvx2(const float* values, std::int16_t* out, std::uint32_t count) {
    const std::uint32_t i = ConvertSixteens(values, out, count);
    ConvertUnitySse2(values + i, out + i, count - i);
}

}  // namespace xm_kernels

#endif
