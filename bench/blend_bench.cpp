// kpl_DrawPicture at an opacity, without and with a mask, as a program calls
// it: each picture drawn and read back, the blend, the new picture.
#include "bench/bench_support.h"
#include "tests/support/surface_declarations.h"

namespace {

void Blend(benchmark::State &state, bool masked) {
    void *routine = bench::Member(masked ? st::kDrawPictureMaskOpacity : st::kDrawPictureOpacity);
    int32_t side = static_cast<int32_t>(state.range(0));
    void *receiver = bench::Picture(side), *source = bench::Picture(side), *mask = bench::Picture(side);
    for (auto _ : state) {
        void *blend = masked ? bench::Call<void *>(routine, receiver, source, mask, 0.3)
                             : bench::Call<void *>(routine, receiver, source, 0.3);
        benchmark::DoNotOptimize(blend);
        bench::Release(blend);
    }
    bench::CountPixels(state, static_cast<double>(side) * side);
    bench::Release(mask);
    bench::Release(source);
    bench::Release(receiver);
}

void DrawPicture(benchmark::State &state) { Blend(state, false); }
void DrawPictureThroughMask(benchmark::State &state) { Blend(state, true); }

}  // namespace

BENCHMARK(DrawPicture)->Apply(bench::Sides);
BENCHMARK(DrawPictureThroughMask)->Apply(bench::Sides);
