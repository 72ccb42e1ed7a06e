#include "player/output/render_block.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "player/mixer/xm_mix.h"
#include "player/mixer/xm_mix_avx2.h"
#include "player/records/xm_state.h"
#include "player/sequencer/xm_sequencer.h"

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

// At gain 1 (the unity divisor) value * 16 / 16 is the limited value itself. The mixer's loop
// form in use sets the width: with AVX2 sixteen values at a time, with SSE2 eight (limited,
// converted in the default rounding mode, to nearest, ties to even, and packed to 16 bits), then
// one by one.
void ConvertUnity(const float* values, std::int16_t* out, std::uint32_t count) {
    const XmMixLoops loops = XmMixLoopsInUse();
    std::uint32_t i = 0;
    if (loops >= XmMixLoops::Avx2) {
        i = xm_mix::ConvertUnityAvx2(values, out, count);
    }
#if defined(__SSE2__)
    if (loops >= XmMixLoops::Sse2) {
        const __m128 low = _mm_set1_ps(-32768.0f);
        const __m128 high = _mm_set1_ps(32767.0f);
        for (; i + 8 <= count; i += 8) {
            const __m128 a = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(values + i), low), high);
            const __m128 b = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(values + i + 4), low), high);
            const __m128i packed = _mm_packs_epi32(_mm_cvtps_epi32(a), _mm_cvtps_epi32(b));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), packed);
        }
    }
#endif
    for (; i < count; ++i) {
        const float limited = std::min(std::max(values[i], -32768.0f), 32767.0f);
        out[i] =
            static_cast<std::int16_t>(static_cast<std::int32_t>((limited + kRoundingShift) - kRoundingShift));
    }
}

// Runs ticks and mixes until the block is full. False when the song ended (no-loop flag).
bool FillBlock(XmModule& module, float* accumulation, bool stopAtEnd) {
    std::uint32_t done = 0;
    while (done < static_cast<std::uint32_t>(XmBlockFrames)) {
        if (module.samplesLeftInTick == 0 && !XmRunTick(module, stopAtEnd)) {
            return false;
        }
        const std::uint32_t n = std::min(module.samplesLeftInTick, XmBlockFrames - done);
        XmMixVoices(module, accumulation + 2 * done, n);
        done += n;
        module.samplesLeftInTick -= n;
    }
    return true;
}

}  // namespace

std::int16_t XmConvertSample(float value, std::int32_t divisor) {
    const auto limited = static_cast<std::int32_t>(RoundAndLimit(value));
    return static_cast<std::int16_t>(limited * XmUnityGainDivisor / EffectiveDivisor(divisor));
}

void XmConvertValues(const float* values, std::int16_t* out, std::uint32_t count, std::int32_t divisor) {
    const std::int32_t d = EffectiveDivisor(divisor);
    if (d == XmUnityGainDivisor) {
        ConvertUnity(values, out, count);
        return;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto limited = static_cast<std::int32_t>(RoundAndLimit(values[i]));
        out[i] = static_cast<std::int16_t>(limited * XmUnityGainDivisor / d);
    }
}

void XmRenderBlock() {
    XmState& state = xmState;
    float* accumulation = state.accumulation.data();
    std::memset(accumulation, 0, state.accumulation.size() * sizeof(float));  // all bits 0: 0.0f
    if (state.pauseFlag.load(std::memory_order_relaxed) == 0 &&
        !FillBlock(state.module, accumulation, state.noLoopFlag != 0)) {
        XmReleaseAtSongEnd();
        return;
    }
    // The divisor is read once per block: a volume change takes effect from the next block.
    const std::int32_t divisor = state.volumeDivisor.load(std::memory_order_relaxed);
    std::int16_t* block =
        state.ring.data() + static_cast<std::ptrdiff_t>(state.renderIndex) * XmBlockFrames * 2;
    XmConvertValues(accumulation, block, XmBlockFrames * 2, divisor);
    state.renderIndex = (state.renderIndex + 1) % XmRingBlocks;
}
