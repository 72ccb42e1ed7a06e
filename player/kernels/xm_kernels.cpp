#include "player/kernels/xm_kernels.h"

#include <algorithm>
#include <atomic>

#include "player/kernels/xm_convert.h"
#include "player/kernels/xm_kernels_simd.h"
#include "player/kernels/xm_mix_scalar.h"
#include "player/kernels/xm_mix_wide.h"

namespace {

using namespace xm_kernels;

constexpr XmKernels kScalar = {XmSimdWidth::Scalar,  MixSteadyScalar<false>, MixSteadyScalar<true>,
                               MixRampScalar<false>, MixRampScalar<true>,    ConvertUnityScalar};

// One table per width this build has, narrowest first, indexed by the width; and the widest of
// them that the processor runs (SSE2 comes with every x86 build).
#if XM_KERNELS_X86
constexpr XmKernels kTables[] = {
    kScalar,
    {XmSimdWidth::Sse2, MixSteadySse2<false>, MixSteadySse2<true>, MixRampSse2<false>, MixRampSse2<true>,
     ConvertUnitySse2},
    {XmSimdWidth::Avx2, MixSteadyAvx2<false>, MixSteadyAvx2<true>, MixRampAvx2<false>, MixRampAvx2<true>,
     ConvertUnityAvx2},
};

XmSimdWidth Widest() {
    return ProcessorRunsAvx2() ? XmSimdWidth::Avx2 : XmSimdWidth::Sse2;
}
#else
constexpr XmKernels kTables[] = {kScalar};

XmSimdWidth Widest() {
    return XmSimdWidth::Scalar;
}
#endif

// Asked once at start; read by the rendering thread, set only while nothing renders.
const XmSimdWidth kWidest = Widest();
std::atomic<const XmKernels*> kernelsInUse{&kTables[static_cast<int>(kWidest)]};

}  // namespace

XmSimdWidth XmWidestSimdWidth() {
    return kWidest;
}

const XmKernels& XmKernelsInUse() {
    return *kernelsInUse.load(std::memory_order_relaxed);
}

void XmUseSimdWidth(XmSimdWidth width) {
    kernelsInUse.store(&kTables[static_cast<int>(std::min(width, kWidest))], std::memory_order_relaxed);
}
