// A host without the picture description: the binding keeps a service once
// found, so this runs in a program of its own that never finds it.
#include "tests/surface/surface_test.h"

namespace {

class WithheldServicesTest : public st::SurfaceTest {};

TEST_F(WithheldServicesTest, WithoutADescriptionEveryPictureIsZeroByZeroAndGivesNil) {
    rbhost::Withhold("lockPictureDescription");
    rbhost::Withhold("unlockPictureDescription");
    kt::Owned picture = kt::MakePicture(3, 2, kt::Fill(3, 2, 0xFFFFFF));
    rbhost::ClearCallLog();
    EXPECT_FALSE(st::ObjectOf(st::kGetPlaneMemoryBlock, picture.get(), 0));
    EXPECT_FALSE(st::ObjectOf(st::kChangeRGBtoBGR, picture.get()));
    EXPECT_EQ(st::OnPicture<uint32_t>(st::kGetPixel, picture.get(), 0.0, 0.0), 0u);
    for (const std::string &service : rbhost::ServicesCalled()) EXPECT_NE(service, "drawPicturePrimitive");
}

}  // namespace
