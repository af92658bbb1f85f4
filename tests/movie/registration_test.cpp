// What KaprelMovie hands the host when it is loaded, and its global method.
// Every case loads the library afresh, so that its accessors look every
// service up anew.
#include "tests/support/movies.h"
#include "tests/support/pictures.h"
#include "tests/support/record_bytes.h"

namespace {

using kt::HostField;
using kt::HostRecord;

const char *const kEnterMovies = "kpl_REALenterMovies as Integer";

class MovieRegistrationTest : public kt::HostTest {
protected:
    // The platform sets itself up at the first snapshot, and Windows' loader
    // at the first load after it; neither is a leak of the first test.
    static void SetUpTestSuite() {
        kt::CountPlatformObjects();
        rbhost::TakeSnapshot();
        rbhost::LoadedLibrary first = rbhost::LoadPlugin(kt::LibraryPath("KaprelMovie"));
        rbhost::UnloadPlugin(first);
    }
    void SetUp() override {
        kt::CountPlatformObjects();
        kt::HostTest::SetUp();
    }
    void Load() {
        rbhost::ClearRegistry();
        rbhost::ClearCallLog();
        library = rbhost::LoadPlugin(kt::LibraryPath("KaprelMovie"));
        ASSERT_TRUE(library.ok());
    }
    void TearDown() override {
        rbhost::UnloadPlugin(library);
        kt::HostTest::TearDown();
    }
    rbhost::LoadedLibrary library;
};

TEST_F(MovieRegistrationTest, VersionFiveThenTheThreeExtensionsThenTheGlobalMethod) {
    Load();
    const std::vector<rbhost::Call> log = rbhost::CallLog();
    const std::pair<const char *, const char *> expected[] = {
        {"RegisterPluginVersion", "5"},
        {"PluginRegisterClassExtension", "FolderItem"},
        {"PluginRegisterClassExtension", "MoviePlayer"},
        {"PluginRegisterClassExtension", "Movie"},
        {"PluginRegisterMethod", kEnterMovies},
    };
    ASSERT_EQ(log.size(), sizeof expected / sizeof expected[0]);
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].service, expected[i].first) << i;
        EXPECT_EQ(log[i].detail, expected[i].second) << i;
    }
    EXPECT_EQ(rbhost::Libraries().back().version, 5);
    for (const char *name : {"FolderItem", "MoviePlayer", "Movie"}) {
        SCOPED_TRACE(name);
        const rbhost::ClassRecord *c = rbhost::FindClass(name, true);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->dataSize, 0);
        for (const rbhost::Method &m : c->methods) EXPECT_NE(m.routine, nullptr) << m.declaration;
        for (const rbhost::Property &p : c->properties) EXPECT_NE(p.getter, nullptr) << p.name;
    }
    ASSERT_EQ(rbhost::GlobalMethods().size(), 1u);
    const rbhost::Method &enter = rbhost::GlobalMethods()[0];
    EXPECT_TRUE(enter.parsed.valid);
    EXPECT_EQ(enter.parsed.name, "kpl_REALenterMovies");
    EXPECT_TRUE(enter.parsed.parameters.empty());
    EXPECT_EQ(enter.parsed.result, "Integer");
}

// The records the library handed the host, read byte by byte at the host's
// offsets: each field as the host took it, every zero word 0. The records
// are the library's own and stay where they are: read again after members
// have run, they hold the same.
TEST_F(MovieRegistrationTest, EachRecordHoldsItsFieldsAtTheHostsOffsetsForTheLibrarysLife) {
    Load();
    const std::vector<rbhost::Call> log = rbhost::CallLog();
    ASSERT_EQ(log.size(), 5u);
    auto expectRecords = [&] {
        const char *const names[] = {"FolderItem", "MoviePlayer", "Movie"};
        for (size_t c = 0; c < 3; ++c) {
            SCOPED_TRACE(names[c]);
            const rbhost::ClassRecord *read = rbhost::FindClass(names[c], true);
            ASSERT_NE(read, nullptr);
            kt::RecordBytes record(log[c + 1].object, HostRecord::ClassDefinition);
            EXPECT_EQ(record.Value(HostField::ClassVersion), 5u);
            EXPECT_EQ(record.Text(HostField::ClassName), names[c]);
            EXPECT_EQ(record.Value(HostField::ClassDataSize), 0u);
            EXPECT_EQ(record.Value(HostField::ClassDataOffset), 0u) << "an extension's offset is not the host's to enter";
            EXPECT_EQ(record.Value(HostField::ClassPropertyCount), read->properties.size());
            EXPECT_EQ(record.Value(HostField::ClassMethodCount), read->methods.size());
            EXPECT_EQ(record.Address(HostField::ClassProperties) == nullptr, read->properties.empty());
            EXPECT_EQ(record.NonzeroWords(), "");
            for (size_t i = 0; i < read->properties.size(); ++i) {
                const rbhost::Property &p = read->properties[i];
                kt::RecordBytes property =
                    record.Element(HostField::ClassProperties, HostRecord::PropertyDefinition, static_cast<int>(i));
                EXPECT_EQ(property.Text(HostField::PropertyName), p.name);
                EXPECT_EQ(property.Text(HostField::PropertyType), p.type);
                EXPECT_EQ(property.Address(HostField::PropertyGetter), p.getter) << p.name;
                EXPECT_EQ(property.Address(HostField::PropertySetter), p.setter) << p.name;
                EXPECT_EQ(property.NonzeroWords(), "") << p.name;
            }
            for (size_t i = 0; i < read->methods.size(); ++i)
                kt::ExpectMethod(
                    record.Element(HostField::ClassMethods, HostRecord::MethodDefinition, static_cast<int>(i)),
                    read->methods[i].declaration, read->methods[i].routine);
        }
        ASSERT_EQ(rbhost::GlobalMethods().size(), 1u);
        kt::ExpectMethod(kt::RecordBytes(log[4].object, HostRecord::MethodDefinition), kEnterMovies,
                         rbhost::GlobalMethods()[0].routine);
    };
    expectRecords();
    kt::Owned player = kt::MakeMoviePlayer(nullptr);
    kt::Owned movie = kt::MakeMovie(nullptr);
    kt::CallMember<void>("MoviePlayer", "mcSetVolume( vol as integer )", const_cast<void *>(player.get()), int32_t(5));
    kt::CallMember<double>("Movie", "GetMovieCreationTime As Double", const_cast<void *>(movie.get()));
    kt::CallGlobal<int32_t>(kEnterMovies);
    expectRecords();
}

TEST_F(MovieRegistrationTest, AHostWithoutRegistrationServicesIsLeftAlone) {
    for (const char *service : {"RegisterPluginVersion", "PluginRegisterClassExtension", "PluginRegisterMethod"})
        rbhost::Withhold(service);
    Load();
    EXPECT_TRUE(rbhost::CallLog().empty());
}

// Only the low byte of the host's answer counts, zero-extended.
TEST_F(MovieRegistrationTest, EnterMoviesGivesTheLowByteOfTheHostsAnswer) {
    Load();
    struct Row {
        int32_t answer, result;
    } rows[] = {{1, 1}, {0, 0}, {0x1FF, 255}, {0x100, 0}, {-1, 255}, {0x12345678, 0x78}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.answer);
        rbhost::SetEnterMoviesAnswer(row.answer);
        rbhost::ClearCallLog();
        EXPECT_EQ(kt::CallGlobal<int32_t>(kEnterMovies), row.result);
        EXPECT_EQ(rbhost::ServicesCalled(), std::vector<std::string>{"REALenterMovies"});
    }
    rbhost::SetEnterMoviesAnswer(1);
}

TEST_F(MovieRegistrationTest, EnterMoviesGivesZeroWithoutTheService) {
    rbhost::Withhold("REALenterMovies");
    Load();
    EXPECT_EQ(kt::CallGlobal<int32_t>(kEnterMovies), 0);
}

}  // namespace
