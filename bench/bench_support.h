// What every benchmark needs: KaprelSurface loaded into the stand-in host,
// its routines found by declaration, pictures of a given size, and the
// throughput counter.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace bench {

// The routine registered for a declaration of the Picture extension, or of
// the global methods; the program stops when there is none.
void *Member(const std::string &declaration);
void *Global(const std::string &declaration);

template <typename R, typename... A>
R Call(void *routine, A... args) {
    return reinterpret_cast<R (*)(A...)>(routine)(args...);
}

// A side × side picture of varied colours, owned by the stand-in host.
void *Picture(int32_t side);
// A MemoryBlock of side × side bytes of varied values.
void *Block(int32_t side);
// A DblPoint holding (h, v).
void *Point(double h, double v);
void Release(void *object);

// Reports state.iterations() × pixels as megapixels per second.
void CountPixels(benchmark::State &state, double pixels);

// The picture sides every figure is taken at.
void Sides(benchmark::internal::Benchmark *b);

}  // namespace bench
