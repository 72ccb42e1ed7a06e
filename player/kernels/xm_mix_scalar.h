#pragma once
// The mixer's scalar kernels, and the interpolation every width computes. Each kernel runs a
// segment whose length was worked out beforehand (up to the loop end, sample end, ramp end or
// chunk end), so it tests nothing but its frame count. Positions are 32.32 fixed point in one
// 64-bit word; backward voices (ping-pong) step down.

#include <cstdint>

namespace xm_kernels {

// Linear interpolation in integers: data[p] + (((data[p + 1] - data[p]) * w) >> 31), w being the
// top 31 bits of the position's fraction and the shift arithmetic (it rounds toward minus
// infinity). The product needs up to 48 bits. The SSE2 and AVX2 kernels compute exactly this,
// lane by lane; their comments show only how their instructions reach the same integer.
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

// Steady gains, two frames per pass, then the last one.
template <bool Backward>
void MixSteadyScalar(const std::int16_t* data, std::uint32_t /*readable*/, std::uint64_t position,
                     std::uint64_t step, float left, float right, float* out, std::uint32_t frames) {
    for (std::uint32_t pairs = frames >> 1; pairs != 0; --pairs) {
        position = MixSteadyFrame<Backward>(data, position, step, left, right, out);
        position = MixSteadyFrame<Backward>(data, position, step, left, right, out + 2);
        out += 4;
    }
    if (frames & 1) {
        MixSteadyFrame<Backward>(data, position, step, left, right, out);
    }
}

// Ramping gains, one frame per pass.
template <bool Backward>
void MixRampScalar(const std::int16_t* data, std::uint32_t /*readable*/, std::uint64_t position,
                   std::uint64_t step, float& left, float& right, float leftStep, float rightStep, float* out,
                   std::uint32_t frames) {
    float l = left;
    float r = right;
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

}  // namespace xm_kernels
