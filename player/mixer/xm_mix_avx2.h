#pragma once
// The player's loops for processors with AVX2: mixing eight frames per pass, and converting
// the mixed values to samples. They give the same values as the scalar and SSE2 loops bit for
// bit, and are used only where XmMixLoopsInUse() says AVX2 (the processor is asked once, at
// start).

#include <cstdint>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define XM_MIX_HAS_AVX2 1
#else
#define XM_MIX_HAS_AVX2 0
#endif

namespace xm_mix {

// Whether the processor runs AVX2 instructions (false where this build has no AVX2 loops).
bool ProcessorRunsAvx2();

// Values of the window each pass of eight frames reads its pairs from.
inline constexpr std::uint32_t kWindowValues = 17;

// Whether the AVX2 loops take a voice: a step below 2 samples per frame, so that eight
// frames read pairs at most 15 values past the lowest, and a sample of at least a window's
// values (readable counts the values that follow the sample header, spare ones included).
inline bool Avx2LoopTakes(std::uint64_t step, std::uint32_t readable) {
    return (step >> 33) == 0 && readable >= kWindowValues;
}

// Adds count frames at steady gains into out, exactly as MixSteadyFrame would one by one: eight
// per pass and the last ones in one pass of their own. Only where ProcessorRunsAvx2() and
// Avx2LoopTakes().
void MixSteadyAvx2(const std::int16_t* data, std::uint32_t readable, std::uint64_t position,
                   std::uint64_t step, bool backward, float left, float right, float* out,
                   std::uint32_t count);

// Adds 8 * passes frames with ramping gains into out, exactly as MixRamp's scalar loop would one
// by one: each frame adds with the gains reached so far (left, right), then moves them by their
// steps; the gains reached are passed back, and the position after the frames returned.
std::uint64_t MixRampEightsAvx2(const std::int16_t* data, std::uint32_t readable, std::uint64_t position,
                                std::uint64_t step, bool backward, float& left, float& right, float leftStep,
                                float rightStep, float* out, std::uint32_t passes);

// Converts values at gain 1 to 16-bit samples, sixteen at a time, as the output's SSE2 loop
// does eight; returns how many it converted (count rounded down to a multiple of 16). Only where
// ProcessorRunsAvx2().
std::uint32_t ConvertUnityAvx2(const float* values, std::int16_t* out, std::uint32_t count);

}  // namespace xm_mix
