#pragma once
// The player's inner kernels: the mixer's steady and ramping loops and the conversion of mixed
// values to samples. They come in three SIMD widths that give the same output bit for bit, each
// width one table of function pointers. The table in use is chosen once, at start, as the widest
// the processor runs; tests and the benchmark may force a narrower one.

#include <cstdint>

// The SIMD width of a kernel table: scalar, SSE2 (four frames per pass) or AVX2 (eight, for
// steps below two samples per frame; the others fall back to SSE2).
enum class XmSimdWidth : std::uint8_t { Scalar, Sse2, Avx2 };

// Adds frames at steady gains into out (left, right floats per frame). readable counts the
// sample's values that follow its header, spare ones included.
using XmSteadyKernel = void (*)(const std::int16_t* data, std::uint32_t readable, std::uint64_t position,
                                std::uint64_t step, float left, float right, float* out,
                                std::uint32_t frames);

// Adds frames with ramping gains: each frame adds with the gains reached so far, then moves them
// by their steps; the gains reached are passed back.
using XmRampKernel = void (*)(const std::int16_t* data, std::uint32_t readable, std::uint64_t position,
                              std::uint64_t step, float& left, float& right, float leftStep, float rightStep,
                              float* out, std::uint32_t frames);

// Converts values at gain 1 to 16-bit samples: limited to -32768..32767 and rounded to nearest,
// ties to even.
using XmConvertKernel = void (*)(const float* values, std::int16_t* out, std::uint32_t count);

struct XmKernels {
    XmSimdWidth width;
    XmSteadyKernel steadyForward;
    XmSteadyKernel steadyBackward;
    XmRampKernel rampForward;
    XmRampKernel rampBackward;
    XmConvertKernel convertUnity;
};

// The widest kernels this processor runs.
XmSimdWidth XmWidestSimdWidth();

// The kernels in use.
const XmKernels& XmKernelsInUse();

// Tests and the benchmark force a width (never wider than XmWidestSimdWidth()); not while an
// output thread renders.
void XmUseSimdWidth(XmSimdWidth width);
