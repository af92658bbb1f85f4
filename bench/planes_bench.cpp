// The plane routines as a program calls them in a loop over a photograph:
// one conversion of the picture per plane, the work, the new object.
#include "bench/bench_support.h"
#include "tests/support/surface_declarations.h"

namespace {

// Runs `call` on each iteration and releases what it gives.
template <typename Call>
void Measure(benchmark::State &state, int32_t side, Call call) {
    // Each pass creates one object and frees it before the next, so the figure includes the
    // release and at most one result is alive at a time.
    for (auto _ : state) {
        void *result = call();
        benchmark::DoNotOptimize(result);
        bench::Release(result);
    }
    // This comes after the loop because CountPixels multiplies by state.iterations(), which is
    // final only then. At side 512 each iteration counts 262144 pixels.
    bench::CountPixels(state, static_cast<double>(side) * side);
}

void GetPlaneMemoryBlock(benchmark::State &state) {
    void *routine = bench::Member(st::kGetPlaneMemoryBlock);
    int32_t side = static_cast<int32_t>(state.range(0));
    void *picture = bench::Picture(side);
    // Capturing by reference is fine here because Measure runs the lambda to completion before the
    // locals go out of scope.
    Measure(state, side, [&] { return bench::Call<void *>(routine, picture, 1); });
    bench::Release(picture);
}

void MergePlaneMemoryBlock(benchmark::State &state) {
    void *routine = bench::Global(st::kMergePlaneMemoryBlock);
    int32_t side = static_cast<int32_t>(state.range(0));
    void *r = bench::Block(side), *g = bench::Block(side), *b = bench::Block(side);
    // Call builds the function pointer type from the arguments, so side must stay an int32_t. It
    // is passed twice to match the side × side bytes of each block.
    Measure(state, side, [&] { return bench::Call<void *>(routine, side, side, r, g, b); });
    bench::Release(r);
    bench::Release(g);
    bench::Release(b);
}

void ChangeRGBOrder(benchmark::State &state) {
    void *routine = bench::Member(st::kChangeRGBOrder);
    int32_t side = static_cast<int32_t>(state.range(0));
    void *picture = bench::Picture(side);
    // The order 1, 2, 0 leaves no index at its own position.
    Measure(state, side, [&] { return bench::Call<void *>(routine, picture, 1, 2, 0); });
    bench::Release(picture);
}

void GetIntensityDistribution(benchmark::State &state) {
    void *routine = bench::Member(st::kGetIntensityDistribution);
    int32_t side = static_cast<int32_t>(state.range(0));
    // Both pictures use the default seed, so they are distinct objects made from the same side and
    // seed.
    void *picture = bench::Picture(side), *area = bench::Picture(side);
    Measure(state, side, [&] { return bench::Call<void *>(routine, picture, 0, area); });
    bench::Release(picture);
    bench::Release(area);
}

}  // namespace

BENCHMARK(GetPlaneMemoryBlock)->Apply(bench::Sides);
BENCHMARK(MergePlaneMemoryBlock)->Apply(bench::Sides);
BENCHMARK(ChangeRGBOrder)->Apply(bench::Sides);
BENCHMARK(GetIntensityDistribution)->Apply(bench::Sides);
