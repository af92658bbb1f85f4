// One plane's row copied between spaced bytes: from a view's row (every
// byte of a plane buffer, or every third of 24-bit rows) into a plane
// buffer's row or one channel of a 24-bit row.
#pragma once

#include <cstddef>
#include <cstdint>

namespace surface {

// The steps views have are constants to the compiler, so that the loops
// are vector code.
template <size_t outStep, size_t inStep>
inline void CopySpaced(uint8_t *__restrict out, const uint8_t *__restrict in, size_t n) {
    for (size_t x = 0; x < n; ++x) out[x * outStep] = in[x * inStep];
}

// CopySpaced<outStep>(out, in, n, inStep): n bytes, `inStep` apart in `in`,
// to `outStep` apart in `out`.
template <size_t outStep>
inline void CopySpaced(uint8_t *out, const uint8_t *in, size_t n, size_t inStep) {
    if (inStep == 3) CopySpaced<outStep, 3>(out, in, n);
    else if (inStep == 1) CopySpaced<outStep, 1>(out, in, n);
    else
        for (size_t x = 0; x < n; ++x) out[x * outStep] = in[x * inStep];
}

}  // namespace surface
