/*
 * Tallies four pixels a round, one per table, adding the comparison itself instead of branching;
 * the last n % 4 go to table 0.
 */
#include "surface/cores/tally.h"

namespace surface {

void CountSelected(const uint8_t *values, const uint8_t *selection, size_t n, size_t step, Tally *tally) {
    size_t k = 0;
    for (; k + 4 <= n; k += 4)
        for (size_t lane = 0; lane < 4; ++lane)
            tally->partial[lane][values[(k + lane) * step]] += selection[(k + lane) * step] == 0;
    for (; k < n; ++k) tally->partial[0][values[k * step]] += selection[k * step] == 0;
}

}  // namespace surface
