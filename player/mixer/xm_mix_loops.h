#pragma once
// The mixer's inner loops. Each runs a segment whose length was worked out beforehand (up to the
// loop end, sample end, ramp end or chunk end), so the loops test nothing but their frame count.
// Positions are 32.32 fixed point in one 64-bit word; backward voices (ping-pong) step down.

#include <cstdint>

namespace xm_mix {

// 2^-31: the interpolation weight is the top 31 bits of the position's fraction.
inline constexpr float WeightScale = 1.0f / 2147483648.0f;

// Linear interpolation between data[whole] and data[whole + 1].
inline float Interpolate(const std::int16_t* data, std::uint64_t position) {
    const auto whole = static_cast<std::uint32_t>(position >> 32);
    const int a = data[whole];
    const int b = data[whole + 1];
    const float weight = static_cast<float>(static_cast<std::uint32_t>(position) >> 1) * WeightScale;
    return static_cast<float>(a) + static_cast<float>(b - a) * weight;
}

template <bool Backward>
inline std::uint64_t Advance(std::uint64_t position, std::uint64_t step) {
    return Backward ? position - step : position + step;
}

// Steady gains (no ramp): two frames per pass.
template <bool Backward>
void MixSteady(const std::int16_t* data, std::uint64_t position, std::uint64_t step, float left, float right,
               float* out, std::uint32_t frames) {
    std::uint32_t pairs = frames >> 1;
    for (; pairs != 0; --pairs) {
        const float v0 = Interpolate(data, position);
        position = Advance<Backward>(position, step);
        const float v1 = Interpolate(data, position);
        position = Advance<Backward>(position, step);
        out[0] += v0 * left;
        out[1] += v0 * right;
        out[2] += v1 * left;
        out[3] += v1 * right;
        out += 4;
    }
    if (frames & 1) {
        const float v = Interpolate(data, position);
        out[0] += v * left;
        out[1] += v * right;
    }
}

// Ramping gains: each frame adds with the gains reached so far, then moves them by their steps.
template <bool Backward>
void MixRamp(const std::int16_t* data, std::uint64_t position, std::uint64_t step, float& left, float& right,
             float leftStep, float rightStep, float* out, std::uint32_t frames) {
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

}  // namespace xm_mix
