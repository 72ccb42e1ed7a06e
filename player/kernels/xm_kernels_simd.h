#pragma once
// Whether this build has the SSE2 and AVX2 kernels: x86 processors, with compilers that compile
// single functions for AVX2. Elsewhere only the scalar table exists.

#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__)) && \
    (defined(__GNUC__) || defined(__clang__))
#define XM_KERNELS_X86 1
#else
#define XM_KERNELS_X86 0
#endif
