#pragma once
// The mixer's SSE2 and AVX2 kernels (x86 builds only), for the kernel table. Each is a whole
// kernel: it mixes what it can in wide passes and hands the rest to the next narrower one.

#include <cstdint>

namespace xm_kernels {

template <bool Backward>
void MixSteadySse2(const std::int16_t* data, std::uint32_t readable, std::uint64_t position,
                   std::uint64_t step, float left, float right, float* out, std::uint32_t frames);

template <bool Backward>
void MixRampSse2(const std::int16_t* data, std::uint32_t readable, std::uint64_t position, std::uint64_t step,
                 float& left, float& right, float leftStep, float rightStep, float* out,
                 std::uint32_t frames);

template <bool Backward>
void MixSteadyAvx2(const std::int16_t* data, std::uint32_t readable, std::uint64_t position,
                   std::uint64_t step, float left, float right, float* out, std::uint32_t frames);

template <bool Backward>
void MixRampAvx2(const std::int16_t* data, std::uint32_t readable, std::uint64_t position, std::uint64_t step,
                 float& left, float& right, float leftStep, float rightStep, float* out,
                 std::uint32_t frames);

// Whether the processor runs AVX2 instructions.
bool ProcessorRunsAvx2();

}  // namespace xm_kernels
