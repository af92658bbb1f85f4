// What KaprelText hands the host when it is loaded.
#include "tests/support/harness.h"
#include "tests/support/text_declarations.h"

namespace {

const std::vector<std::string> kDeclarations(std::begin(tx::kGlobalMethods), std::end(tx::kGlobalMethods));

// The registrations themselves, and their records, are tested with every
// library's (tests/load/registration_test.cpp).
class TextRegistrationTest : public kt::HostTest {};

TEST_F(TextRegistrationTest, FourGlobalMethodsEachGivingAString) {
    rbhost::ClearRegistry();
    rbhost::LoadedLibrary library = rbhost::LoadPlugin(kt::LibraryPath("KaprelText"));
    ASSERT_TRUE(library.ok());
    ASSERT_EQ(rbhost::GlobalMethods().size(), 4u);
    for (const rbhost::Method &m : rbhost::GlobalMethods()) EXPECT_EQ(m.parsed.result, "String") << m.declaration;
    EXPECT_TRUE(rbhost::Classes().empty());
    rbhost::UnloadPlugin(library);
}

// Without REALBuildString the methods give nil, and still bracket the read.
TEST_F(TextRegistrationTest, AHostWithoutBuildStringGetsNil) {
    rbhost::Withhold("REALBuildString");
    rbhost::ClearRegistry();
    rbhost::LoadedLibrary library = rbhost::LoadPlugin(kt::LibraryPath("KaprelText"));
    ASSERT_TRUE(library.ok());
    {
        // The inner scope releases the source string before the library is unloaded.
        kt::Owned s(rbhost::NewString("ABC"));
        void *source = const_cast<void *>(s.get());
        EXPECT_EQ(kt::CallGlobal<void *>(kDeclarations[0], source, 1), nullptr);
        EXPECT_EQ(kt::CallGlobal<void *>(kDeclarations[1], source, 1), nullptr);
        EXPECT_EQ(kt::CallGlobal<void *>(kDeclarations[2], source, 1, 2), nullptr);
        EXPECT_EQ(kt::CallGlobal<void *>(kDeclarations[3], source, 1, 2), nullptr);
        // Four calls have used the same string by now, so a single missed unlock among them would
        // leave the count above 0.
        EXPECT_EQ(rbhost::StringLockCount(source), 0);
    }
    rbhost::UnloadPlugin(library);
}

}  // namespace
