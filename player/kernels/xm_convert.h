#pragma once
// The conversion of mixed values (floats at 16-bit sample scale) to output samples.

#include <cstdint>

// One mixed value to an output sample: nearest integer (ties to even), limited to
// -32768..32767, times 16, divided by the volume divisor truncating toward zero. A divisor of 0
// or below (no volume set yet) converts as 16, the divisor XmPlay starts with.
std::int16_t XmConvertSample(float value, std::int32_t divisor);

// Converts `count` mixed values (left, right, ...) into output samples, at gain 1 with the
// conversion kernel in use.
void XmConvertValues(const float* values, std::int16_t* out, std::uint32_t count, std::int32_t divisor);

namespace xm_kernels {

// The conversion kernels at gain 1 (value * 16 / 16 is the limited value itself), one per SIMD
// width; each converts what it can in wide passes and hands the rest to the next narrower one.
void ConvertUnityScalar(const float* values, std::int16_t* out, std::uint32_t count);
void ConvertUnitySse2(const float* values, std::int16_t* out, std::uint32_t count);
void ConvertUnityAvx2(const float* values, std::int16_t* out, std::uint32_t count);

}  // namespace xm_kernels
