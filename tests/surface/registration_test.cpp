// What KaprelSurface hands the host when it is loaded.
#include "tests/support/pictures.h"

namespace {

class SurfaceRegistrationTest : public kt::HostTest {
protected:
    void SetUp() override {
        kt::CountPlatformObjects();
        ASSERT_TRUE(kt::Library("KaprelSurface").ok());
        kt::HostTest::SetUp();
    }
};

TEST_F(SurfaceRegistrationTest, RegistersInterfaceVersionFive) {
    const rbhost::Library *surface = nullptr;
    for (const rbhost::Library &l : rbhost::Libraries())
        if (l.name == "KaprelSurface") surface = &l;
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->version, 5);
}

}  // namespace
