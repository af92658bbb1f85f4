// What KaprelText hands the host when it is loaded.
#include "tests/support/harness.h"
#include "tests/support/record_bytes.h"

namespace {

const std::vector<std::string> kDeclarations = {
    "kpl_Mid(Source as String, Start as Integer) as String",
    "kpl_MidB(Source as String, Start as Integer) as String",
    "kpl_LenMid(Source as string, Start as Integer, Length as Integer) as String",
    "kpl_LenMidB(Source as string, Start as Integer, Length as Integer) as String",
};

// Loads the library afresh, so that its accessors look every service up anew.
std::vector<rbhost::Call> LoadAndLog() {
    rbhost::ClearRegistry();
    rbhost::ClearCallLog();
    rbhost::LoadedLibrary library = rbhost::LoadPlugin(kt::LibraryPath("KaprelText"));
    EXPECT_TRUE(library.ok());
    std::vector<rbhost::Call> log = rbhost::CallLog();
    rbhost::UnloadPlugin(library);
    return log;
}

class TextRegistrationTest : public kt::HostTest {};

TEST_F(TextRegistrationTest, VersionThreeThenTheFourMethodsInOrder) {
    std::vector<rbhost::Call> log = LoadAndLog();
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].service, "RegisterPluginVersion");
    EXPECT_EQ(log[0].detail, "3");
    for (size_t i = 0; i < kDeclarations.size(); ++i) {
        EXPECT_EQ(log[i + 1].service, "PluginRegisterMethod");
        EXPECT_EQ(log[i + 1].detail, kDeclarations[i]);
    }
    ASSERT_EQ(rbhost::Libraries().size(), 1u);
    EXPECT_EQ(rbhost::Libraries()[0].version, 3);
    ASSERT_EQ(rbhost::GlobalMethods().size(), 4u);
    for (const rbhost::Method &m : rbhost::GlobalMethods()) {
        EXPECT_TRUE(m.parsed.valid) << m.declaration;
        EXPECT_NE(m.routine, nullptr) << m.declaration;
        EXPECT_EQ(m.parsed.result, "String");
    }
    EXPECT_TRUE(rbhost::Classes().empty());
}

// The records themselves, byte by byte at the host's offsets for this
// build's address size, while the library is loaded.
TEST_F(TextRegistrationTest, EachMethodRecordHoldsItsRoutineAndDeclarationAtTheHostsOffsets) {
    rbhost::ClearRegistry();
    rbhost::ClearCallLog();
    rbhost::LoadedLibrary library = rbhost::LoadPlugin(kt::LibraryPath("KaprelText"));
    ASSERT_TRUE(library.ok());
    std::vector<const void *> records;
    for (const rbhost::Call &call : rbhost::CallLog())
        if (call.service == "PluginRegisterMethod") records.push_back(call.object);
    ASSERT_EQ(records.size(), kDeclarations.size());
    ASSERT_EQ(rbhost::GlobalMethods().size(), kDeclarations.size());
    for (size_t i = 0; i < records.size(); ++i)
        kt::ExpectMethod(kt::RecordBytes(records[i], kt::HostRecord::MethodDefinition), kDeclarations[i],
                         rbhost::GlobalMethods()[i].routine);
    rbhost::UnloadPlugin(library);
}

TEST_F(TextRegistrationTest, AHostWithoutRegisterPluginVersionStillGetsTheMethods) {
    rbhost::Withhold("RegisterPluginVersion");
    std::vector<rbhost::Call> log = LoadAndLog();
    ASSERT_EQ(log.size(), 4u);
    for (size_t i = 0; i < kDeclarations.size(); ++i) EXPECT_EQ(log[i].detail, kDeclarations[i]);
    EXPECT_EQ(rbhost::Libraries()[0].version, -1);
}

TEST_F(TextRegistrationTest, AHostWithoutRegistrationServicesIsLeftAlone) {
    rbhost::Withhold("RegisterPluginVersion");
    rbhost::Withhold("PluginRegisterMethod");
    EXPECT_TRUE(LoadAndLog().empty());
}

// Without REALBuildString the methods give nil, and still bracket the read.
TEST_F(TextRegistrationTest, AHostWithoutBuildStringGetsNil) {
    rbhost::Withhold("REALBuildString");
    rbhost::ClearRegistry();
    rbhost::LoadedLibrary library = rbhost::LoadPlugin(kt::LibraryPath("KaprelText"));
    ASSERT_TRUE(library.ok());
    {
        kt::Owned s(rbhost::NewString("ABC"));
        void *source = const_cast<void *>(s.get());
        EXPECT_EQ(kt::CallGlobal<void *>(kDeclarations[0], source, 1), nullptr);
        EXPECT_EQ(kt::CallGlobal<void *>(kDeclarations[1], source, 1), nullptr);
        EXPECT_EQ(kt::CallGlobal<void *>(kDeclarations[2], source, 1, 2), nullptr);
        EXPECT_EQ(kt::CallGlobal<void *>(kDeclarations[3], source, 1, 2), nullptr);
        EXPECT_EQ(rbhost::StringLockCount(source), 0);
    }
    rbhost::UnloadPlugin(library);
}

}  // namespace
