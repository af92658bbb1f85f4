// PictureFromPICT, white-box: a QuickTime picture becomes a host Picture,
// and whatever fails, the QuickTime picture and the DIB are gone afterwards.
#include "host/services.h"
#include "movie/pictures.h"
#include "movie/quicktime.h"
#include "tests/support/movies.h"
#include "tests/support/pictures.h"

namespace {

class PictureFromPICTTest : public kt::HostTest {
protected:
    void SetUp() override {
        host::KeepResolver(&rbhost::Resolve);
        kt::QuickTime().Reset();
        kt::CountPlatformObjects();
        kt::HostTest::SetUp();
        // The box reads top, left, bottom, right, so frames are 5 wide and 3 high. Four frames of
        // 100 units are tagged 40 to 43.
        movie = new kt::TestMovie(600, {0, 0, 3, 5}, {kt::VideoTrack(600, 4, 100, 40)});
    }
    void TearDown() override {
        // The movie goes before the base class tears down, the reverse of SetUp.
        delete movie;
        kt::HostTest::TearDown();
    }
    QTPicHandle FrameAt(TimeValue t) { return qt::GetMoviePict(*movie, t); }
    kt::TestMovie *movie = nullptr;
};

TEST_F(PictureFromPICTTest, AFrameBecomesAHostPictureOfItsPixels) {
    // Time 250 lies in the third frame, 200 to 300, so the tag expected below is 40 + 2 = 42.
    kt::Owned picture(movie::PictureFromPICT(FrameAt(250)));
    ASSERT_TRUE(picture);
    EXPECT_EQ(rbhost::PictureWidth(picture.get()), 5);
    EXPECT_EQ(rbhost::PictureHeight(picture.get()), 3);
    EXPECT_EQ(kt::PixelText(kt::PicturePixels(picture.get())), kt::PixelText(kt::FramePixels(42, 5, 3)));
    EXPECT_EQ(kt::QuickTime().LiveCount(kQTStandInPictures), 0);
}

TEST_F(PictureFromPICTTest, NoPictureGivesNilAndAsksNothing) {
    // SetUp may have called the host, so the log is emptied first; what it holds afterwards comes
    // from the nil call alone.
    rbhost::ClearCallLog();
    EXPECT_EQ(movie::PictureFromPICT(nullptr), nullptr);
    EXPECT_TRUE(rbhost::CallLog().empty());
}

// Every allocation on the way fails in turn: QuickTime's picture and DIB,
// the platform's global block, the host's Picture.
TEST_F(PictureFromPICTTest, EachFailureGivesNilAndLeavesNothing) {
    REALpicture result = nullptr;
    int struck = kt::SweepAllocationFailures(
        [&] {
            result = movie::PictureFromPICT(FrameAt(0));
            // The released pointer is only compared with nil later, not used, so a round that
            // wrongly gave a picture still shows.
            rbhost::Release(result);
        },
        [&](const kt::FailurePoint &, int) { EXPECT_EQ(result, nullptr); });
    EXPECT_GE(struck, 3);  // GetMoviePict, GetDIBFromPICT, REALBuildPictureFromDIB at least
}

TEST_F(PictureFromPICTTest, AHostThatGivesNoPictureLeavesTheDIBFreed) {
    rbhost::FailCall("REALBuildPictureFromDIB", 1);
    EXPECT_EQ(movie::PictureFromPICT(FrameAt(0)), nullptr);
    // The count proves that the failure struck the building of the picture and not an earlier
    // step.
    EXPECT_EQ(rbhost::CallsOf("REALBuildPictureFromDIB"), 1);
    EXPECT_EQ(kt::QuickTime().LiveCount(kQTStandInPictures), 0);
}

TEST_F(PictureFromPICTTest, ADIBThatCannotBeHadStillKillsThePicture) {
    // The DIB fails after GetMoviePict has given a picture, so the conversion still owns that
    // picture and must kill it before returning nil. With no DIB there is nothing to build from,
    // hence no call to the host.
    kt::QuickTime().FailCall(kQTGetDIBFromPICT, 1, QT_MEM_FULL_ERR);
    rbhost::ClearCallLog();
    EXPECT_EQ(movie::PictureFromPICT(FrameAt(0)), nullptr);
    EXPECT_EQ(kt::QuickTime().LiveCount(kQTStandInPictures), 0);
    EXPECT_EQ(rbhost::CallsOf("REALBuildPictureFromDIB"), 0);
}

}  // namespace
