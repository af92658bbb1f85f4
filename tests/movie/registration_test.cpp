// What KaprelMovie hands the host when it is loaded, and its global method
// (the registrations in order are tested with every library's, in
// tests/load/registration_test.cpp).
// Every case loads the library afresh, so that its accessors look every
// service up anew.
#include "tests/support/movies.h"
#include "tests/support/pictures.h"
#include "tests/support/fresh_load.h"
#include "tests/support/movie_declarations.h"
#include "tests/support/registered_records.h"

namespace {

using mv::kEnterMovies;

class MovieRegistrationTest : public kt::FreshLoadTest {
protected:
    static void SetUpTestSuite() { kt::SettleFirstLoads({"KaprelMovie"}); }
    void Load() { LoadAfresh("KaprelMovie"); }
};

TEST_F(MovieRegistrationTest, ThreeExtensionsWithoutDataAndAGlobalMethodWithoutParameters) {
    Load();
    for (const char *name : mv::kExtendedClasses) {
        SCOPED_TRACE(name);
        const rbhost::ClassRecord *c = rbhost::FindClass(name, true);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->dataSize, 0);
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
    kt::ExpectRecordsAsRegistered(log, 5);
    kt::Owned player = kt::MakeMoviePlayer(nullptr);
    kt::Owned movie = kt::MakeMovie(nullptr);
    kt::CallMember<void>("MoviePlayer", "mcSetVolume( vol as integer )", const_cast<void *>(player.get()), int32_t(5));
    kt::CallMember<double>("Movie", "GetMovieCreationTime As Double", const_cast<void *>(movie.get()));
    kt::CallGlobal<int32_t>(kEnterMovies);
    kt::ExpectRecordsAsRegistered(log, 5);
}

// Only the low byte of the host's answer counts, zero-extended.
TEST_F(MovieRegistrationTest, EnterMoviesGivesTheLowByteOfTheHostsAnswer) {
    Load();
    struct Row {
        // For 0x1FF the low byte is 0xFF, giving 255, and 0x100 gives 0 although the answer is not
        // zero. -1 gives 255, where sign extension would give -1.
        int32_t answer, result;
    } rows[] = {{1, 1}, {0, 0}, {0x1FF, 255}, {0x100, 0}, {-1, 255}, {0x12345678, 0x78}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.answer);
        rbhost::SetEnterMoviesAnswer(row.answer);
        rbhost::ClearCallLog();
        EXPECT_EQ(kt::CallGlobal<int32_t>(kEnterMovies), row.result);
        EXPECT_EQ(rbhost::ServicesCalled(), std::vector<std::string>{"REALenterMovies"});
    }
    // The last row left 0x12345678 as the answer, so it is put back to 1.
    rbhost::SetEnterMoviesAnswer(1);
}

TEST_F(MovieRegistrationTest, EnterMoviesGivesZeroWithoutTheService) {
    rbhost::Withhold("REALenterMovies");
    Load();
    // The missing service gives the same 0 as an answer whose low byte is 0.
    EXPECT_EQ(kt::CallGlobal<int32_t>(kEnterMovies), 0);
}

}  // namespace
