// Pictures and points that change between calls, as the host's program may
// draw on a picture, make it anew at another size or move a point: each
// call reads them as they are then. Every method is called on the same
// objects in several states, and each result is the oracle's of the objects
// as they were at that call; a library that kept a picture's planes, its
// size or a point from one call to the next gives the earlier state's.
#include <cstring>
#include <functional>
#include <sstream>

#include "tests/support/oracle.h"
#include "tests/surface/surface_test.h"

namespace {

using st::Rgb;

struct State {
    const char *name;
    int32_t width, height;  // of both pictures
    int seed;               // of their pixels
    oracle::Point a, b, extent;
};

// One change at a time: the pixels, then the points, then the size, larger
// and then so small that some points lie outside.
const State kStates[] = {
    {"5 x 3", 5, 3, 1, {0.5, 0.5}, {2.5, 0.75}, {1.5, 1}},
    {"5 x 3 repainted", 5, 3, 2, {0.5, 0.5}, {2.5, 0.75}, {1.5, 1}},
    {"the points moved", 5, 3, 2, {1.25, 0}, {0.25, 0.5}, {3, 1.5}},
    {"7 x 4", 7, 4, 3, {6, 3}, {0.75, 0.5}, {4.5, 2}},
    {"2 x 2", 2, 2, 4, {6, 3}, {0.75, 0.5}, {4.5, 2}},
};

std::vector<uint32_t> Pixels(int32_t width, int32_t height, int seed) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(Rgb((41 * x + 13 * y + 67 * seed) & 0xFF, (29 * y + 7 * x + 101 * seed) & 0xFF,
                                 (x * y * 19 + 53 * seed + 5) & 0xFF));
    return pixels;
}

// Every other pixel of the mask is black, the rest grey levels.
std::vector<uint32_t> Mask(int32_t width, int32_t height, int seed) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int level = (x + y + seed) % 2 ? 0 : (37 * x + 59 * y + 83 * seed) & 0xFF;
            pixels.push_back(Rgb(level, level, level));
        }
    return pixels;
}

std::string Text(const oracle::Picture &p) { return p.made ? st::Shape(p.width, p.height, p.pixels) : "nil"; }

std::string Text(const oracle::Block &b) {
    if (!b.made) return "nil";
    std::ostringstream out;
    out << "block of " << b.bytes.size() << ":";
    for (uint8_t v : b.bytes) out << ' ' << static_cast<int>(v);
    return out.str();
}

std::string Text(uint32_t colour) {
    std::ostringstream out;
    out << "colour " << std::hex << colour;
    return out.str();
}

// What a routine gave, in the same words.
std::string Result(const kt::Owned &object) {
    if (!object) return "nil";
    if (rbhost::IsLiveObject(object.get(), rbhost::Kind::Picture))
        return st::Shape(rbhost::PictureWidth(object.get()), rbhost::PictureHeight(object.get()),
                         rbhost::PicturePixels(object.get()));
    std::vector<int> values = st::BlockValues(object);
    return Text(oracle::Block{true, std::vector<uint8_t>(values.begin(), values.end())});
}

void Move(const kt::Owned &point, oracle::Point to) {
    const double hv[2] = {to.h, to.v};
    std::memcpy(rbhost::InstanceData(point.get()), hv, sizeof hv);
}

class ChangingPicturesTest : public st::SurfaceTest {};

TEST_F(ChangingPicturesTest, EveryCallReadsThePicturesAndPointsAsTheyAreThen) {
    kt::Owned picture = kt::MakePicture(1, 1, {}), other = kt::MakePicture(1, 1, {});
    kt::Owned pa = st::Point(0, 0), pb = st::Point(0, 0), pe = st::Point(0, 0);
    void *p = picture.as<void *>(), *q = other.as<void *>();
    void *a = pa.as<void *>(), *b = pb.as<void *>(), *extent = pe.as<void *>();
    const State *s = nullptr;
    oracle::Planes ref, otherRef;
    // The objects take state s: the pictures their new size and pixels, the
    // points their new co-ordinates.
    auto enter = [&](const State &state) {
        s = &state;
        ASSERT_TRUE(rbhost::ChangePicture(p, s->width, s->height, Pixels(s->width, s->height, s->seed)));
        ASSERT_TRUE(rbhost::ChangePicture(q, s->width, s->height, Mask(s->width, s->height, s->seed)));
        Move(pa, s->a);
        Move(pb, s->b);
        Move(pe, s->extent);
        ref = oracle::Convert(p);
        otherRef = oracle::Convert(q);
    };
    const struct {
        const char *name;
        std::function<std::string()> call, expected;
    } kRows[] = {
        {"GetPixel at a", [&] { return Text(st::OnPicture<uint32_t>(st::kGetPixel, p, s->a.h, s->a.v)); },
         [&] { return Text(oracle::GetPixel(ref, s->a.h, s->a.v)); }},
        {"GetPixel at b", [&] { return Text(st::OnPicture<uint32_t>(st::kGetPixel, p, s->b.h, s->b.v)); },
         [&] { return Text(oracle::GetPixel(ref, s->b.h, s->b.v)); }},
        {"GetLineMemoryBlock(1, a, b, 2)",
         [&] { return Result(st::ObjectOf(st::kGetLineMemoryBlock, p, 1, a, b, 2.0)); },
         [&] { return Text(oracle::GetLineMemoryBlock(ref, 1, s->a, s->b, 2.0)); }},
        {"GetLinePicture(b, a, 1)", [&] { return Result(st::ObjectOf(st::kGetLinePicture, p, b, a, 1.0)); },
         [&] { return Text(oracle::GetLinePicture(ref, s->b, s->a, 1.0)); }},
        {"GetPicture(b, extent, 1)", [&] { return Result(st::ObjectOf(st::kGetPicture, p, b, extent, 1.0)); },
         [&] { return Text(oracle::GetPicture(ref, s->b, s->extent, 1.0)); }},
        {"GetIntensityDistribution(0, other)",
         [&] { return Result(st::ObjectOf(st::kGetIntensityDistribution, p, 0, q)); },
         [&] { return Text(oracle::GetIntensityDistribution(ref, 0, otherRef)); }},
        {"GetPlaneMemoryBlock(2)", [&] { return Result(st::ObjectOf(st::kGetPlaneMemoryBlock, p, 2)); },
         [&] { return Text(oracle::GetPlaneMemoryBlock(ref, 2)); }},
        {"GetPlanePicture(0, True)", [&] { return Result(st::ObjectOf(st::kGetPlanePicture, p, 0, 1)); },
         [&] { return Text(oracle::GetPlanePicture(ref, 0, true)); }},
        {"ChangeRGBtoBGR", [&] { return Result(st::ObjectOf(st::kChangeRGBtoBGR, p)); },
         [&] { return Text(oracle::ChangeRGBtoBGR(ref)); }},
        {"ChangeRGBOrder(2, 0, 1)", [&] { return Result(st::ObjectOf(st::kChangeRGBOrder, p, 2, 0, 1)); },
         [&] { return Text(oracle::ChangeRGBOrder(ref, 2, 0, 1)); }},
        {"DrawPicture(other, other, 0.75)",
         [&] { return Result(st::ObjectOf(st::kDrawPictureMaskOpacity, p, q, q, 0.75)); },
         [&] { return Text(oracle::BlendPictures(ref, otherRef, otherRef, 0.75)); }},
        {"DrawPicture(other, 0.5)", [&] { return Result(st::ObjectOf(st::kDrawPictureOpacity, p, q, 0.5)); },
         [&] { return Text(oracle::BlendPictures(ref, otherRef, oracle::Planes{}, 0.5)); }},
        {"MergePlanePicture(p, other, p)",
         [&] { return Result(st::GlobalObject(st::kMergePlanePicture, p, q, p)); },
         [&] { return Text(oracle::MergePlanePicture(ref, otherRef, ref)); }},
    };
    // Every route of the read: bands of a section, of the screen's format,
    // and the whole picture drawn once.
    for (int depth : {32, 16, 8}) {
        SCOPED_TRACE(std::to_string(depth) + " bits");
        kt::ScreenDepth screen(depth);
        for (const auto &row : kRows) {
            SCOPED_TRACE(row.name);
            std::string before;
            for (const State &state : kStates) {
                SCOPED_TRACE(state.name);
                enter(state);
                std::string expected = row.expected();
                // Repainting changes every result, so that one kept from before shows.
                if (&state == &kStates[1]) {
                    EXPECT_NE(expected, before) << "the same result from other pixels";
                }
                before = expected;
                EXPECT_EQ(row.call(), expected);
            }
        }
    }
}

}  // namespace
