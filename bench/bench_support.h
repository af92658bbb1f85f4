// What every Google Benchmark of KaprelSurface needs beside its subjects:
// the throughput counter and the picture sides.
#pragma once

#include <benchmark/benchmark.h>

#include "bench/subjects.h"

namespace bench {

// Reports state.iterations() × pixels as megapixels per second.
void CountPixels(benchmark::State &state, double pixels);

// The picture sides every figure is taken at.
void Sides(benchmark::internal::Benchmark *b);

}  // namespace bench
