// The library's blend rows alone, in the form it chooses on this processor,
// over the w × h × 3 bytes of a blend of two side × side pictures: what a
// blend adds to the reads and the result.
#include <cstring>
#include <memory>
#include <vector>

#include "bench/timing.h"
#include "surface/cores/blend_rows.h"

namespace timing {

namespace {

constexpr double kOpacity = 0.5;

// The rows of one blend: the destination, refreshed before each timing, and
// what is blended into it.
struct BlendBytes {
    size_t rowBytes = 0, rows = 0;
    std::vector<uint8_t> receiver, dest, source, mask;
};

std::vector<uint8_t> Varied(size_t bytes, uint32_t seed) {
    std::vector<uint8_t> v(bytes);
    for (uint8_t &b : v) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    return v;
}

Row BlendFloor(const std::string &name, double Floors::*floor, const std::shared_ptr<BlendBytes> &bytes,
               bool masked) {
    Row row;
    row.name = name;
    row.call = [=] {
        BlendBytes &b = *bytes;
        for (size_t y = 0; y < b.rows; ++y) {
            size_t at = y * b.rowBytes;
            if (masked)
                surface::BlendMaskedRow(b.dest.data() + at, b.source.data() + at, b.mask.data() + at, b.rowBytes,
                                        kOpacity);
            else
                surface::BlendRow(b.dest.data() + at, b.source.data() + at, b.rowBytes, kOpacity);
        }
        return static_cast<void *>(b.dest.data());
    };
    row.setUp = [=] { std::memcpy(bytes->dest.data(), bytes->receiver.data(), bytes->dest.size()); };
    row.floor = floor;
    return row;
}

}  // namespace

std::vector<Row> BlendRowFloors(const Subjects &s) {
    auto bytes = std::make_shared<BlendBytes>();
    bytes->rowBytes = 3 * static_cast<size_t>(s.side);
    bytes->rows = static_cast<size_t>(s.side);
    size_t all = bytes->rowBytes * bytes->rows;
    bytes->receiver = Varied(all, 1);
    bytes->dest = bytes->receiver;
    bytes->source = Varied(all, 2);
    bytes->mask = Varied(all, 3);
    return {BlendFloor("the blend rows: BlendRow over w × h × 3 bytes", &Floors::blendRows, bytes, false),
            BlendFloor("the masked blend rows: BlendMaskedRow over w × h × 3 bytes", &Floors::maskedBlendRows, bytes,
                       true)};
}

}  // namespace timing
