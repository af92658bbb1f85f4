// The line profile and the region resampling as a program calls them on a
// photograph: three conversions of the picture, the sampling, the merge.
// MP/s counts the picture's pixels; "out MP/s" the pixels of the result.
#include <string>

#include "bench/bench_support.h"
#include "tests/support/surface_declarations.h"

namespace {

// Corner to corner at one sample per pixel of length.
void GetLinePicture(benchmark::State &state) {
    void *routine = bench::Member(st::kGetLinePicture);
    int32_t side = static_cast<int32_t>(state.range(0));
    void *picture = bench::Picture(side);
    void *from = bench::Point(0, 0), *to = bench::Point(side - 1, side - 1);
    for (auto _ : state) {
        void *line = bench::Call<void *>(routine, picture, from, to, 1.0);
        benchmark::DoNotOptimize(line);
        bench::Release(line);
    }
    bench::CountPixels(state, static_cast<double>(side) * side);
    bench::Release(from);
    bench::Release(to);
    bench::Release(picture);
}

// The largest rectangle the picture allows, at Scale range(1) / 2.
void GetPicture(benchmark::State &state) {
    void *routine = bench::Member(st::kGetPicture);
    int32_t side = static_cast<int32_t>(state.range(0));
    double scale = static_cast<double>(state.range(1)) / 2;
    void *picture = bench::Picture(side);
    void *leftTop = bench::Point(0, 0), *size = bench::Point(side - 1, side - 1);
    state.SetLabel("Scale " + std::to_string(scale).substr(0, 3));
    for (auto _ : state) {
        void *region = bench::Call<void *>(routine, picture, leftTop, size, scale);
        if (!region) state.SkipWithError("no picture");
        bench::Release(region);
    }
    bench::CountPixels(state, static_cast<double>(side) * side);
    double out = (side - 1) * scale;
    state.counters["out MP/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * out * out / 1e6, benchmark::Counter::kIsRate);
    bench::Release(leftTop);
    bench::Release(size);
    bench::Release(picture);
}

void Scales(benchmark::internal::Benchmark *b) {
    for (int64_t side : {512, 2048, 4096})
        for (int64_t halfScale : {1, 2, 4}) b->Args({side, halfScale});
    b->ArgNames({"side", "2xScale"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(GetLinePicture)->Apply(bench::Sides);
BENCHMARK(GetPicture)->Apply(Scales);
