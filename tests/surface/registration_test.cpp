// What KaprelSurface hands the host when it is loaded.
#include "tests/support/record_bytes.h"
#include "tests/surface/surface_test.h"

namespace {

using kt::HostField;
using kt::HostRecord;

const std::vector<std::string> kPictureMethods(std::begin(st::kPictureMethods), std::end(st::kPictureMethods));
const std::vector<std::string> kGlobalMethods(std::begin(st::kGlobalMethods), std::end(st::kGlobalMethods));

class SurfaceRegistrationTest : public kt::HostTest {
protected:
    void SetUp() override {
        kt::CountPlatformObjects();
        ASSERT_TRUE(kt::Library("KaprelSurface").ok());
        kt::HostTest::SetUp();
    }
    // Loads the library again into an empty registry, and what it asked of the host.
    static std::vector<rbhost::Call> Reload() {
        rbhost::ClearRegistry();
        rbhost::ClearCallLog();
        rbhost::LoadedLibrary library = rbhost::LoadPlugin(kt::LibraryPath("KaprelSurface"));
        EXPECT_TRUE(library.ok());
        std::vector<rbhost::Call> log = rbhost::CallLog();
        rbhost::UnloadPlugin(library);
        return log;
    }
};

TEST_F(SurfaceRegistrationTest, RegistersInterfaceVersionFive) {
    const rbhost::Library *surface = nullptr;
    for (const rbhost::Library &l : rbhost::Libraries())
        if (l.name == "KaprelSurface") surface = &l;
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->version, 5);
}

TEST_F(SurfaceRegistrationTest, DblPointFirstThenPictureThenTheTwoGlobalMethods) {
    std::vector<rbhost::Call> log = Reload();
    std::vector<std::string> calls;
    for (const rbhost::Call &call : log) calls.push_back(call.service + " " + call.detail);
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "RegisterPluginVersion 5",
                         "PluginRegisterClass DblPoint",
                         "PluginRegisterClassExtension Picture",
                         "PluginRegisterMethod " + kGlobalMethods[0],
                         "PluginRegisterMethod " + kGlobalMethods[1],
                     }));
    EXPECT_TRUE(rbhost::Misuses().empty());
}

TEST_F(SurfaceRegistrationTest, DblPointHoldsSixteenBytesAndTwoDoubleProperties) {
    const rbhost::ClassRecord *point = rbhost::FindClass("DblPoint", false);
    ASSERT_NE(point, nullptr);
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
    EXPECT_NE(point->properties[0].getter, point->properties[1].getter);
    EXPECT_NE(point->properties[0].setter, point->properties[1].setter);
}

TEST_F(SurfaceRegistrationTest, ThePictureExtensionDeclaresItsMethodsInOrder) {
    const rbhost::ClassRecord *picture = rbhost::FindClass("Picture", true);
    ASSERT_NE(picture, nullptr);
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

// The records themselves, byte by byte at the host's offsets for this
// build's address size, while the library is loaded: the class and the
// extension with the lists they address, then the global methods.
TEST_F(SurfaceRegistrationTest, EachRecordHoldsItsFieldsAtTheHostsOffsets) {
    rbhost::ClearRegistry();
    rbhost::ClearCallLog();
    rbhost::LoadedLibrary library = rbhost::LoadPlugin(kt::LibraryPath("KaprelSurface"));
    ASSERT_TRUE(library.ok());
    std::vector<rbhost::Call> log = rbhost::CallLog();
    ASSERT_EQ(log.size(), 5u);

    struct ClassRow {
        const char *name;
        bool extension;
        uint64_t dataSize, dataOffset;
        std::vector<std::pair<std::string, std::string>> properties;  // name, type
        std::vector<std::string> methods;
    } classes[] = {
        {"DblPoint", false, 16, static_cast<uint64_t>(rbhost::ClassDataOffset()), {{"h", "Double"}, {"v", "Double"}}, {}},
        {"Picture", true, 0, 0, {}, kPictureMethods},
    };
    for (size_t c = 0; c < 2; ++c) {
        const ClassRow &row = classes[c];
        SCOPED_TRACE(row.name);
        const rbhost::ClassRecord *read = rbhost::FindClass(row.name, row.extension);
        ASSERT_NE(read, nullptr);
        kt::RecordBytes record(log[c + 1].object, HostRecord::ClassDefinition);
        EXPECT_EQ(record.Value(HostField::ClassVersion), 5u);
        EXPECT_EQ(record.Text(HostField::ClassName), row.name);
        EXPECT_EQ(record.Value(HostField::ClassDataSize), row.dataSize);
        EXPECT_EQ(record.Value(HostField::ClassDataOffset), row.dataOffset) << "0 in the library, the host's for a class";
        EXPECT_EQ(record.Value(HostField::ClassPropertyCount), row.properties.size());
        EXPECT_EQ(record.Value(HostField::ClassMethodCount), row.methods.size());
        EXPECT_EQ(record.Address(HostField::ClassProperties) == nullptr, row.properties.empty());
        EXPECT_EQ(record.Address(HostField::ClassMethods) == nullptr, row.methods.empty());
        EXPECT_EQ(record.NonzeroWords(), "");
        ASSERT_EQ(read->properties.size(), row.properties.size());
        for (size_t i = 0; i < row.properties.size(); ++i) {
            kt::RecordBytes property =
                record.Element(HostField::ClassProperties, HostRecord::PropertyDefinition, static_cast<int>(i));
            EXPECT_EQ(property.Text(HostField::PropertyName), row.properties[i].first);
            EXPECT_EQ(property.Text(HostField::PropertyType), row.properties[i].second);
            EXPECT_EQ(property.Address(HostField::PropertyGetter), read->properties[i].getter) << row.properties[i].first;
            EXPECT_EQ(property.Address(HostField::PropertySetter), read->properties[i].setter) << row.properties[i].first;
            EXPECT_EQ(property.NonzeroWords(), "") << row.properties[i].first;
        }
        ASSERT_EQ(read->methods.size(), row.methods.size());
        for (size_t i = 0; i < row.methods.size(); ++i)
            kt::ExpectMethod(record.Element(HostField::ClassMethods, HostRecord::MethodDefinition, static_cast<int>(i)),
                             row.methods[i], read->methods[i].routine);
    }
    ASSERT_EQ(rbhost::GlobalMethods().size(), kGlobalMethods.size());
    for (size_t i = 0; i < kGlobalMethods.size(); ++i)
        kt::ExpectMethod(kt::RecordBytes(log[i + 3].object, HostRecord::MethodDefinition), kGlobalMethods[i],
                         rbhost::GlobalMethods()[i].routine);
    rbhost::UnloadPlugin(library);
}

}  // namespace
