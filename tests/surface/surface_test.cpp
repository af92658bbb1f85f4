/*
 * Builds the inputs of the surface tests and turns what the library returns into text and numbers
 * that can be compared. Pictures and raw pixel lists pass through the same formatting, so an
 * expected shape and an actual one match as strings. The fixture has to load the library before a
 * test calls into it, and counting draws relies on the test clearing the call log first.
 */
#include "tests/surface/surface_test.h"

#include <cstring>
#include <sstream>

namespace st {

kt::Owned Point(double h, double v) {
    void *point = rbhost::NewInstance("DblPoint");
    // EXPECT, because ASSERT cannot be used in a function that returns a value; a failed creation
    // yields an empty Owned.
    EXPECT_NE(point, nullptr) << "no DblPoint class";
    if (point) {
        const double hv[2] = {h, v};
        std::memcpy(rbhost::InstanceData(point), hv, sizeof hv);
    }
    return kt::Owned(point);
}

std::string Shape(int32_t width, int32_t height, const std::vector<uint32_t> &pixels) {
    return std::to_string(width) + " x " + std::to_string(height) + ": " + kt::PixelText(pixels);
}

std::string Shape(const kt::Owned &picture) {
    if (!picture) return "nil";
    return Shape(rbhost::PictureWidth(picture.get()), rbhost::PictureHeight(picture.get()),
                 rbhost::PicturePixels(picture.get()));
}

std::vector<int> BlockValues(const kt::Owned &block) {
    std::string bytes = rbhost::MemoryBlockBytes(block.get());
    // Read as unsigned, so byte 0xFF becomes 255 and not -1.
    return std::vector<int>(reinterpret_cast<const unsigned char *>(bytes.data()),
                            reinterpret_cast<const unsigned char *>(bytes.data()) + bytes.size());
}

int SweepExpectingNil(const std::function<void *()> &call) {
    std::vector<kt::FailurePoint> points = kt::FailurePoints();
    points.push_back(kt::HostServicePoint("memoryBlockGetPtr"));
    void *result = nullptr;
    return kt::SweepAllocationFailures(
        [&] {
            result = call();
            rbhost::Release(result);
        },
        [&](const kt::FailurePoint &point, int n) { EXPECT_EQ(result, nullptr) << point.name << " " << n; }, points);
}

int Conversions() {
    int n = 0;
    for (const rbhost::Call &call : rbhost::CallLog()) n += call.service == "drawPicturePrimitive";
    return n;
}

void SurfaceTest::SetUp() {
    kt::CountPlatformObjects();
    ASSERT_TRUE(kt::Library("KaprelSurface").ok());
    kt::HostTest::SetUp();
}

}  // namespace st
