// KaprelSurface under arbitrary pictures, points, planes, channels, scales
// and opacities, nil in every object position, on a screen of 32, 24, 16 or
// 8 bits, and on pictures wide enough to be read in several bands. After
// every call: it returned, only its result survives, and the result has the
// size the method promises. DblPoint's h and v keep any Double as it is.
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/win32/test_controls.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/argument_slots.h"
#include "tests/support/import_hooks.h"
#include "tests/support/strides.h"
#include "tests/support/surface_declarations.h"

namespace {

const char kPicture[] = "Picture";

enum Method {
    kGetPixel,
    kLineBlock,
    kLinePicture,
    kGetPicture,
    kDistribution,
    kPlaneBlock,
    kPlanePicture,
    kRGBtoBGR,
    kRGBOrder,
    kDrawMaskOpacity,
    kDrawMask,
    kDrawOpacity,
    kMergeBlocks,
    kMergePictures,
    kPointH,
    kPointV,
    kMethodCount
};

const char *const kDeclarations[kMethodCount] = {
    st::kGetPixel,
    st::kGetLineMemoryBlock,
    st::kGetLinePicture,
    st::kGetPicture,
    st::kGetIntensityDistribution,
    st::kGetPlaneMemoryBlock,
    st::kGetPlanePicture,
    st::kChangeRGBtoBGR,
    st::kChangeRGBOrder,
    st::kDrawPictureMaskOpacity,
    st::kDrawPictureMask,
    st::kDrawPictureOpacity,
    st::kMergePlaneMemoryBlock,
    st::kMergePlanePicture,
    st::kPointH,
    st::kPointV,
};

const rbhost::Property *PointProperty(Method m) { return rbhost::FindProperty("DblPoint", kDeclarations[m]); }

void *Routine(Method m) {
    if (m >= kPointH) return PointProperty(m) ? PointProperty(m)->setter : nullptr;
    return m < kMergeBlocks ? rbhost::FindMember(kPicture, kDeclarations[m]) : rbhost::FindGlobal(kDeclarations[m]);
}

// p.h = x or p.v = x, then both read back: x exactly, the other as it was;
// nil reads 0.0 and takes nothing.
void CheckPointProperty(Method m, void *point, double x) {
    const rbhost::Property *p = PointProperty(m);
    auto get = [](void *getter, void *object) { return kt::CallInSlots<double, void *, int32_t>(getter, object, 0); };
    const rbhost::Property *other = PointProperty(m == kPointH ? kPointV : kPointH);
    const double before = get(other->getter, point);
    kt::CallInSlots<void, void *, int32_t, double>(p->setter, point, 0, x);
    const double read = get(p->getter, point), untouched = get(other->getter, point);
    const double expected = point ? x : 0.0;
    if (std::memcmp(&read, &expected, sizeof read) != 0) fuzz::Fail("a co-ordinate not read back as set", kDeclarations[m]);
    if (std::memcmp(&untouched, &before, sizeof before) != 0) fuzz::Fail("the other co-ordinate changed", kDeclarations[m]);
}

struct Size {
    int32_t w, h;
};

// Pictures so wide that their whole width is read in bands of 10 to 116
// rows, at most two or three bands high: each pixel costs the stand-in a
// drawing, so they have no more rows than make bands.
const Size kWide[] = {{32767, 20}, {32766, 12}, {16382, 23}, {12345, 30}, {3001, 118}};

// Small pictures mostly, sometimes 0-sized or beyond what can be drawn, and
// rarely a few rows of a wide one: on a kind that no mutation favours, as
// 255 or 0x80 are, and only with a second byte.
constexpr uint8_t kWideKind = 200;
Size PictureSize(fuzz::Input &in) {
    uint8_t kind = in.Byte();
    if (kind == 255) return {40000, 1};
    if (kind == 254) return {1, 40000};
    if (kind == 253) return {0, 3};
    if (kind == kWideKind) {
        uint8_t which = in.Byte();
        if (which < std::size(kWide)) return {kWide[which].w, 1 + in.Byte() * (kWide[which].h - 1) / 255};
    }
    return {1 + in.Byte() % 40, 1 + in.Byte() % 24};
}

// The screen's depth for the call: 32 bits (the screen's at start), 24, 16
// (read through the screen's format) or 8 (the whole picture at once), but
// not 8 with a wide picture, where the stand-in's palette takes seconds.
int ScreenDepth(fuzz::Input &in, bool wide) {
    const int kDepths[] = {32, 24, 16, 8};
    int depth = kDepths[in.Byte() % 4];
    return depth == 8 && wide ? 16 : depth;
}

bool Wide(Size s) { return s.w >= kWide[std::size(kWide) - 1].w && s.h > 1; }

// The stand-in screen's depth; under Windows the screen is the system's.
void SetScreenDepth(int bits) {
#ifndef _WIN32
    if (!KaprelSetScreenBitsPerPixel(bits)) fuzz::Fail("a screen depth refused");
#else
    (void)bits;
#endif
}

// A picture of that size whose pixels repeat a few bytes of the input; nil
// now and then.
void *Picture(fuzz::Input &in, Size size) {
    if ((in.Byte() & 15) == 0) return nullptr;
    std::string colours = in.Take(12);
    std::vector<uint32_t> pixels;
    if (!colours.empty() && static_cast<int64_t>(size.w) * size.h <= 4096) {
        pixels.resize(static_cast<size_t>(size.w) * static_cast<size_t>(size.h));
        for (size_t i = 0; i < pixels.size(); ++i) {
            size_t k = (i * 3) % colours.size();
            uint32_t r = static_cast<uint8_t>(colours[k]), g = static_cast<uint8_t>(colours[(k + 1) % colours.size()]),
                     b = static_cast<uint8_t>(colours[(k + 2) % colours.size()]);
            pixels[i] = r << 16 | g << 8 | ((b + static_cast<uint32_t>(i)) & 0xFF);
        }
    }
    return rbhost::NewPicture(size.w, size.h, pixels);
}

void *Point(fuzz::Input &in, double h, double v) {
    if ((in.Byte() & 15) == 0) return nullptr;
    void *point = rbhost::NewInstance("DblPoint");
    unsigned char *data = static_cast<unsigned char *>(rbhost::InstanceData(point));
    std::memcpy(data, &h, sizeof h);
    std::memcpy(data + 8, &v, sizeof v);
    return point;
}

void *Block(fuzz::Input &in) {
    if ((in.Byte() & 7) == 0) return nullptr;
    size_t n = in.Byte();
    std::string bytes = in.Take(8);
    std::string block(n, '\0');
    for (size_t i = 0; i < n && !bytes.empty(); ++i) block[i] = bytes[i % bytes.size()];
    return rbhost::NewMemoryBlock(block);
}

// A position near the picture: mostly within it, sometimes anything.
double Coordinate(fuzz::Input &in, int32_t extent) {
    uint8_t pick = in.Byte();
    if (pick < 160) return (extent - 1) * (in.Byte() / 255.0);
    if (pick < 200) return static_cast<double>(in.Byte() % (extent > 0 ? extent : 1));
    return in.Double();
}

// Scales mostly of a sensible size, so the counts stay small enough to run.
double Scale(fuzz::Input &in) {
    uint8_t pick = in.Byte();
    if (pick < 200) return (1 + in.Byte()) / 64.0;
    return in.Double();
}

// Counts beyond this are not counted here: such a call gives nil or a
// result of whatever size the library settles on.
constexpr double kCountedUpTo = 1e7;
constexpr int64_t kUncounted = -1;

int64_t LineCount(double x1, double y1, double x2, double y2, double scale) {
    double dx = x2 - x1, dy = y2 - y1;
    double n = scale * std::sqrt(dy * dy + dx * dx);
    if (!(n > 0)) return 0;
    if (!(n <= kCountedUpTo)) return kUncounted;
    return static_cast<int64_t>(std::ceil(n));
}

int64_t GridCount(double from, double extent, double scale) {
    if (!(extent * scale <= kCountedUpTo)) return kUncounted;
    double step = 1.0 / scale;
    int64_t count = 0;
    for (double x = from; from + extent > x && count <= kCountedUpTo; x = x + step) ++count;
    return count > kCountedUpTo ? kUncounted : count;
}

// Results the library would build but a short run has no time for: more
// than a few million samples. Beyond 2^31 they are refused and cheap again,
// so those are still asked for.
constexpr double kMostSamplesRun = 4e6;
bool TooLargeToRun(double estimate) { return estimate > kMostSamplesRun && estimate < 4294967296.0; }

double LineEstimate(double x1, double y1, double x2, double y2, double scale) {
    double dx = x2 - x1, dy = y2 - y1;
    return scale * std::sqrt(dy * dy + dx * dx);
}

struct Promise {
    bool picture = false;  // a Picture, else a MemoryBlock
    int64_t width = -1, height = -1;
    int64_t bytes = -1;
};

void CheckResult(Method m, void *result, const Promise &p) {
    if (!result) return;
    if (p.picture) {
        if (!rbhost::IsLiveObject(result, rbhost::Kind::Picture)) fuzz::Fail("not a live Picture", kDeclarations[m]);
        if (p.width >= 0 && rbhost::PictureWidth(result) != p.width) fuzz::Fail("wrong width", kDeclarations[m]);
        if (p.height >= 0 && rbhost::PictureHeight(result) != p.height) fuzz::Fail("wrong height", kDeclarations[m]);
    } else {
        if (!rbhost::IsLiveObject(result, rbhost::Kind::MemoryBlock)) fuzz::Fail("not a live MemoryBlock", kDeclarations[m]);
        if (p.bytes >= 0 && static_cast<int64_t>(rbhost::MemoryBlockBytes(result).size()) != p.bytes)
            fuzz::Fail("wrong MemoryBlock size", kDeclarations[m]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::LoadLibraryOnce("KaprelSurface");
#ifdef _WIN32
    static bool counting = (kt::CountHookedObjects(), true);
#else
    static bool counting = (rbhost::CountPlatformObjects(), true);
#endif
    (void)counting;
    rbhost::ResetForTest();
    fuzz::Input in(data, size);
    Method m = static_cast<Method>(in.Byte() % kMethodCount);
    void *routine = Routine(m);
    if (!routine) return 0;  // not registered in this build

    rbhost::Snapshot before = rbhost::TakeSnapshot();
    Size size0 = PictureSize(in);
    bool sameSize = in.Byte() & 1;
    Size size1 = sameSize ? size0 : PictureSize(in);
    void *receiver = Picture(in, size0);
    void *other = Picture(in, size1);
    Size size2 = (in.Byte() & 1) ? size0 : PictureSize(in);
    void *third = Picture(in, size2);
    int32_t plane = in.Integer(1);
    double a = Coordinate(in, size0.w), b = Coordinate(in, size0.h);
    double c = Coordinate(in, size0.w), d = Coordinate(in, size0.h);
    void *pt1 = Point(in, a, b);
    void *pt2 = Point(in, c, d);
    double scale = Scale(in);
    double opacity = in.Double();
    void *blocks[3] = {Block(in), Block(in), Block(in)};
    int32_t mw = in.Integer(4), mh = in.Integer(4);
    // Three nil blocks make a black picture of any size: keep it small
    // enough to be built, the huge sizes go with blocks that are too short.
    if (!blocks[0] && !blocks[1] && !blocks[2]) {
        mw = mw % 64;
        mh = mh % 64;
    }
    // Past the input's end, the 32-bit screen.
    bool wide = Wide(size0) || Wide(size1) || Wide(size2);
    SetScreenDepth(ScreenDepth(in, wide));

    bool line = m == kLineBlock || m == kLinePicture;
    bool grid = m == kGetPicture && pt2;
    bool tooLarge = (line && TooLargeToRun(3 * LineEstimate(a, b, c, d, scale))) ||
                    (grid && TooLargeToRun(3 * ((c - a) * scale + 1) * ((d - b) * scale + 1)));

    Promise p;
    void *result = nullptr;
    switch (tooLarge ? kMethodCount : m) {
        case kGetPixel: {
            uint32_t colour = kt::CallInSlots<uint32_t, void *, double, double>(routine, receiver, a, b);
            if (colour > 0xFFFFFF) fuzz::Fail("a Color beyond 24 bits");
            break;
        }
        case kLineBlock:
            result = kt::CallInSlots<void *, void *, int32_t, void *, void *, double>(routine, receiver, plane, pt1,
                                                                                      pt2, scale);
            p.bytes = LineCount(a, b, c, d, scale);
            break;
        case kLinePicture:
            result = kt::CallInSlots<void *, void *, void *, void *, double>(routine, receiver, pt1, pt2, scale);
            p.picture = true;
            p.width = LineCount(a, b, c, d, scale);
            p.height = 1;
            break;
        case kGetPicture: {
            // The WidthHeight point holds a size, not a position.
            if (pt2) {
                double w = c - a, h = d - b;
                unsigned char *dataOf = static_cast<unsigned char *>(rbhost::InstanceData(pt2));
                std::memcpy(dataOf, &w, sizeof w);
                std::memcpy(dataOf + 8, &h, sizeof h);
                result = kt::CallInSlots<void *, void *, void *, void *, double>(routine, receiver, pt1, pt2, scale);
                p.picture = true;
                p.width = GridCount(a, w, scale);
                p.height = GridCount(b, h, scale);
            } else {
                result = kt::CallInSlots<void *, void *, void *, void *, double>(routine, receiver, pt1, pt2, scale);
                if (result) fuzz::Fail("a picture from a nil size");
            }
            break;
        }
        case kDistribution:
            result = kt::CallInSlots<void *, void *, int32_t, void *>(routine, receiver, plane, other);
            p.bytes = 1024;
            if (result) {
                std::string counters = rbhost::MemoryBlockBytes(result);
                uint64_t sum = 0;
                for (size_t i = 0; i + 4 <= counters.size(); i += 4) {
                    uint32_t v;
                    std::memcpy(&v, counters.data() + i, 4);
                    sum += v;
                }
                if (sum > static_cast<uint64_t>(size0.w) * static_cast<uint64_t>(size0.h))
                    fuzz::Fail("more pixels counted than the picture has");
            }
            break;
        case kPlaneBlock:
            result = kt::CallInSlots<void *, void *, int32_t>(routine, receiver, plane);
            p.bytes = kt::Stride(size0.w) * size0.h;
            break;
        case kPlanePicture:
            result = kt::CallInSlots<void *, void *, int32_t, int32_t>(routine, receiver, plane, in.Raw32());
            p.picture = true;
            p.width = size0.w;
            p.height = size0.h;
            break;
        case kRGBtoBGR:
            result = kt::CallInSlots<void *, void *>(routine, receiver);
            p = {true, size0.w, size0.h, -1};
            break;
        case kRGBOrder:
            result = kt::CallInSlots<void *, void *, int32_t, int32_t, int32_t>(routine, receiver, in.Integer(1),
                                                                                in.Integer(1), in.Integer(1));
            p = {true, size0.w, size0.h, -1};
            break;
        case kDrawMaskOpacity:
            result = kt::CallInSlots<void *, void *, void *, void *, double>(routine, receiver, other, third, opacity);
            p = {true, size0.w, size0.h, -1};
            break;
        case kDrawMask:
            result = kt::CallInSlots<void *, void *, void *, void *>(routine, receiver, other, third);
            p = {true, size0.w, size0.h, -1};
            break;
        case kDrawOpacity:
            result = kt::CallInSlots<void *, void *, void *, double>(routine, receiver, other, opacity);
            p = {true, size0.w, size0.h, -1};
            break;
        case kMergeBlocks:
            result = kt::CallInSlots<void *, int32_t, int32_t, void *, void *, void *>(routine, mw, mh, blocks[0],
                                                                                       blocks[1], blocks[2]);
            p = {true, mw, mh, -1};
            break;
        case kMergePictures: {
            result = kt::CallInSlots<void *, void *, void *, void *>(routine, receiver, other, third);
            void *first = receiver ? receiver : other ? other : third;
            p.picture = true;
            if (first) {
                p.width = rbhost::PictureWidth(first);
                p.height = rbhost::PictureHeight(first);
            }
            break;
        }
        case kPointH:
        case kPointV:
            CheckPointProperty(m, pt1, opacity);  // any Double
            break;
        default:
            break;
    }
    SetScreenDepth(32);
    CheckResult(m, result, p);
    rbhost::Release(result);
    for (void *object : {receiver, other, third, pt1, pt2, blocks[0], blocks[1], blocks[2]}) rbhost::Release(object);
    fuzz::ExpectSame(before, kDeclarations[m]);
    return 0;
}
