/*
 * Turns iteration counts into a megapixel rate and gives benchmarks their shared sides, timed by
 * wall clock in milliseconds.
 */
#include "bench/bench_support.h"

namespace bench {

void CountPixels(benchmark::State &state, double pixels) {
    state.counters["MP/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * pixels / 1e6, benchmark::Counter::kIsRate);
}

void Sides(benchmark::internal::Benchmark *b) {
    b->Arg(512)->Arg(2048)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace bench
