// A host without the picture description: the binding keeps a service once
// found, so this runs in a program of its own that never finds it.
#include "tests/surface/pixel_buffer_test.h"

namespace {

TEST_F(PixelBufferTest, WithoutADescriptionEveryPictureIsZeroByZeroAndGivesNone) {
    rbhost::Withhold("lockPictureDescription");
    rbhost::Withhold("unlockPictureDescription");
    kt::Owned picture = kt::MakePicture(3, 2, kt::Fill(3, 2, 0xFFFFFF));
    PictureDescription d{7, 7, 7, 7};
    EXPECT_EQ(surface::PictureToDIB(Picture(picture), 24, &d), nullptr);
    EXPECT_EQ(d.width, 0);
    EXPECT_EQ(d.height, 0);
    EXPECT_FALSE(kt::Owned(surface::PlaneFromPicture(Picture(picture), 0)));
    for (const std::string &service : rbhost::ServicesCalled()) EXPECT_NE(service, "drawPicturePrimitive");
}

}  // namespace
