// What KaprelSurface hands the host when it is loaded: DblPoint and the
// Picture extension as their declarations say. The registrations in order
// and their records are tested with every library's
// (tests/load/registration_test.cpp).
#include "tests/surface/surface_test.h"

namespace {

// The declaration tables become vectors of strings, so a whole list compares by value in one
// EXPECT_EQ, and a method that is missing, added or out of order fails.
const std::vector<std::string> kPictureMethods(std::begin(st::kPictureMethods), std::end(st::kPictureMethods));
const std::vector<std::string> kGlobalMethods(std::begin(st::kGlobalMethods), std::end(st::kGlobalMethods));

class SurfaceRegistrationTest : public kt::HostTest {
protected:
    void SetUp() override {
        kt::CountPlatformObjects();
        // The library is loaded before the base SetUp runs. A failed load is fatal here: the base
        // SetUp is skipped, and so is the test body, which would otherwise look up classes that
        // were not registered.
        ASSERT_TRUE(kt::Library("KaprelSurface").ok());
        kt::HostTest::SetUp();
    }
};

TEST_F(SurfaceRegistrationTest, DblPointHoldsSixteenBytesAndTwoDoubleProperties) {
    // The second argument tells the two kinds of record apart: false finds a class of its own,
    // true an extension such as Picture's.
    const rbhost::ClassRecord *point = rbhost::FindClass("DblPoint", false);
    ASSERT_NE(point, nullptr);
    // Two doubles of 8 bytes each, one for each property.
    EXPECT_EQ(point->dataSize, 16);
    EXPECT_TRUE(point->methods.empty());
    ASSERT_EQ(point->properties.size(), 2u);
    const char *names[] = {st::kPointH, st::kPointV};
    for (size_t i = 0; i < 2; ++i) {
        const rbhost::Property &p = point->properties[i];
        EXPECT_EQ(p.name, names[i]);
        EXPECT_EQ(p.type, "Double");
        EXPECT_NE(p.getter, nullptr) << p.name;
        EXPECT_NE(p.setter, nullptr) << p.name;
    }
    // One routine registered for both properties would pass the null checks above, so the
    // accessors are also compared with each other.
    EXPECT_NE(point->properties[0].getter, point->properties[1].getter);
    EXPECT_NE(point->properties[0].setter, point->properties[1].setter);
}

TEST_F(SurfaceRegistrationTest, ThePictureExtensionDeclaresItsMethodsInOrder) {
    const rbhost::ClassRecord *picture = rbhost::FindClass("Picture", true);
    ASSERT_NE(picture, nullptr);
    // An extension here adds methods alone, with no instance data and no properties.
    EXPECT_EQ(picture->dataSize, 0);
    EXPECT_TRUE(picture->properties.empty());
    std::vector<std::string> declared;
    for (const rbhost::Method &m : picture->methods) {
        declared.push_back(m.declaration);
        EXPECT_TRUE(m.parsed.valid) << m.declaration;
        EXPECT_NE(m.routine, nullptr) << m.declaration;
    }
    EXPECT_EQ(declared, kPictureMethods);
    // Each record reaches a routine of its own, the three kpl_DrawPicture forms included.
    for (size_t i = 0; i < picture->methods.size(); ++i)
        for (size_t j = i + 1; j < picture->methods.size(); ++j)
            EXPECT_NE(picture->methods[i].routine, picture->methods[j].routine)
                << picture->methods[i].declaration << " and " << picture->methods[j].declaration;
    std::vector<std::string> globals;
    for (const rbhost::Method &m : rbhost::GlobalMethods())
        if (m.routine) globals.push_back(m.declaration);
    EXPECT_EQ(globals, kGlobalMethods);
}

}  // namespace
