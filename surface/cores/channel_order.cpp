/*
 * Rearranges a row's channels through a small table, so a repeated or zeroed channel needs no
 * branch.
 */
#include "surface/cores/channel_order.h"

namespace surface {

void ReorderChannels(const uint8_t *__restrict from, uint8_t *__restrict to, int32_t width, int32_t r, int32_t g,
                     int32_t b) {
    size_t w = static_cast<size_t>(width);
    for (size_t x = 0; x < w; ++x, from += 3, to += 3) {
        // With r, g, b = 2, 1, 0, stored bytes 10, 20, 30 become 30, 20, 10.
        const uint8_t t[4] = {from[2], from[1], from[0], 0};  // stored blue, green, red
        to[2] = t[r];
        to[1] = t[g];
        to[0] = t[b];
    }
}

}  // namespace surface
