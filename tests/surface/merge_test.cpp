// Pictures put together from plane blocks and from the planes of pictures.
#include "tests/surface/surface_test.h"

namespace {

using st::Rgb;

class MergeTest : public st::SurfaceTest {
protected:
    // One byte per value, so values have to lie in 0 to 255; larger ones would lose their high
    // bits in the cast.
    static kt::Owned Block(const std::vector<int> &values) {
        std::string bytes;
        for (int v : values) bytes.push_back(static_cast<char>(v));
        return kt::Owned(rbhost::NewMemoryBlock(bytes));
    }
    // The service takes plain pointers, so the const is cast away here, once, and tests can pass
    // get() or nullptr. A null stands for a channel that is not given.
    static kt::Owned Merge(int32_t w, int32_t h, const void *r, const void *g, const void *b) {
        return st::GlobalObject(st::kMergePlaneMemoryBlock, w, h, const_cast<void *>(r), const_cast<void *>(g),
                                const_cast<void *>(b));
    }
    static kt::Owned MergePictures(const void *r, const void *g, const void *b) {
        return st::GlobalObject(st::kMergePlanePicture, const_cast<void *>(r), const_cast<void *>(g), const_cast<void *>(b));
    }
};

TEST_F(MergeTest, BlocksGiveTheChannelsPixelByPixelAndNilGivesZero) {
    kt::Owned r = Block({10, 20, 30, 40}), b = Block({1, 2, 3, 4});
    const std::string expected = st::Shape(2, 2, {Rgb(10, 0, 1), Rgb(20, 0, 2), Rgb(30, 0, 3), Rgb(40, 0, 4)});
    EXPECT_EQ(st::Shape(Merge(2, 2, r.get(), nullptr, b.get())), expected);

    std::vector<int> longer = {10, 20, 30, 40};
    // Adds 96 bytes of 99, a value that is not in the expected picture, so reading too far or from
    // the wrong place would show.
    longer.resize(100, 99);
    kt::Owned longR = Block(longer);
    EXPECT_EQ(st::Shape(Merge(2, 2, longR.get(), nullptr, b.get())), expected) << "bytes past w × h are ignored";

    kt::Owned shortR = Block({10, 20, 30});
    // Puts the block of 3 bytes in each slot in turn beside two full ones, since 2 × 2 needs 4
    // bytes and each channel has to be checked on its own.
    for (int slot = 0; slot < 3; ++slot) {
        const void *blocks[3] = {r.get(), r.get(), r.get()};
        blocks[slot] = shortR.get();
        EXPECT_FALSE(Merge(2, 2, blocks[0], blocks[1], blocks[2])) << "a short block in slot " << slot;
    }
    // The size comes from the arguments, so three nil blocks still give a black picture. Three nil
    // pictures give nil, because they leave no size to use.
    EXPECT_EQ(st::Shape(Merge(2, 2, nullptr, nullptr, nullptr)), st::Shape(2, 2, kt::Fill(2, 2, 0)));
    // 3 × 1: a padded DIB row.
    kt::Owned g = Block({7, 8, 9});
    EXPECT_EQ(st::Shape(Merge(3, 1, nullptr, g.get(), nullptr)), st::Shape(3, 1, {Rgb(0, 7, 0), Rgb(0, 8, 0), Rgb(0, 9, 0)}));
}

TEST_F(MergeTest, SizesOfZeroOrLessOrBeyondThirtyTwoBitsGiveNilWithoutAllocating) {
    // Six bytes, so that -2 × -3 = 6 matches the block: a check of the product alone would let two
    // negative sides through.
    kt::Owned r = Block({1, 2, 3, 4, 5, 6});
    const struct {
        int32_t w, h;
    } kSizes[] = {{0, 5}, {5, 0}, {-2, -3}, {-2, 3}, {46341, 46341}, {65536, 65536}, {INT32_MAX, INT32_MAX}};
    for (const auto &s : kSizes) {
        rbhost::ClearCallLog();
        EXPECT_FALSE(Merge(s.w, s.h, r.get(), nullptr, nullptr)) << s.w << " x " << s.h;
        for (const std::string &service : rbhost::ServicesCalled())
            EXPECT_NE(service, "REALBuildPictureFromDIB") << s.w << " x " << s.h;
    }
    // Compared with the count after the call, since earlier work has already allocated through
    // GlobalAlloc.
    int before = KaprelMemoryGdiCalls("GlobalAlloc");
    EXPECT_FALSE(Merge(46341, 46341, r.get(), nullptr, nullptr)) << "w × h wraps to a negative 32-bit count";
    EXPECT_EQ(KaprelMemoryGdiCalls("GlobalAlloc"), before) << "a DIB was asked for past a block's end";
}

TEST_F(MergeTest, ABlockWithoutBytesGivesNil) {
    kt::Owned r = Block({1, 2, 3, 4});
    // The block exists but its bytes cannot be had. That gives nil and not a channel of zeros,
    // which is kept for a block that is nil.
    rbhost::FailCall("memoryBlockGetPtr", 1);
    EXPECT_FALSE(Merge(2, 2, r.get(), nullptr, nullptr));
}

TEST_F(MergeTest, PicturesGiveTheirOwnChannelAndTheFirstGivesTheSize) {
    const std::vector<uint32_t> pixels = {Rgb(10, 20, 30), Rgb(40, 50, 60), Rgb(70, 80, 90), Rgb(1, 2, 3), Rgb(4, 5, 6), Rgb(7, 8, 9)};
    kt::Owned p = kt::MakePicture(3, 2, pixels);
    // The red plane as a picture in its own colour, which is what a merge with red alone must
    // equal.
    kt::Owned redOnly = st::ObjectOf(st::kGetPlanePicture, p.get(), 0, 0);
    EXPECT_EQ(st::Shape(MergePictures(p.get(), nullptr, nullptr)), st::Shape(redOnly));
    EXPECT_EQ(st::Shape(MergePictures(p.get(), p.get(), p.get())), st::Shape(p));
    rbhost::ClearCallLog();
    EXPECT_FALSE(MergePictures(nullptr, nullptr, nullptr));
    // With no picture to take a size from, the merge ends before it calls the host.
    EXPECT_TRUE(rbhost::CallLog().empty());

    // q 4 × 4, p8 4 × 8: q's green, the blue of p8's top four rows.
    std::vector<uint32_t> q(16), tall(32);
    // The channels that must not be used hold 200 to 203, values absent from the expected result,
    // so a merge that took the wrong channel would be seen. Red is nil, so the size comes from the
    // green picture, 4 × 4. Pixel 15 becomes green 150 and blue 115.
    for (int i = 0; i < 16; ++i) q[static_cast<size_t>(i)] = Rgb(200, i * 10, 201);
    for (int i = 0; i < 32; ++i) tall[static_cast<size_t>(i)] = Rgb(202, 203, 100 + i);
    kt::Owned qp = kt::MakePicture(4, 4, q), tallp = kt::MakePicture(4, 8, tall);
    std::vector<uint32_t> expected;
    for (int i = 0; i < 16; ++i) expected.push_back(Rgb(0, i * 10, 100 + i));
    // Cleared here so that the list of drawings below holds this one merge.
    rbhost::ClearCallLog();
    EXPECT_EQ(st::Shape(MergePictures(nullptr, qp.get(), tallp.get())), st::Shape(4, 4, expected));
    std::vector<const void *> drawn;
    for (const rbhost::Call &call : rbhost::CallLog())
        if (call.service == "drawPicturePrimitive") drawn.push_back(call.object);
    EXPECT_EQ(drawn, (std::vector<const void *>{qp.get(), tallp.get()})) << "one conversion per plane, in order";
}

TEST_F(MergeTest, ALaterPictureIsReadAsItsBlockLiesAtTheFirstSize) {
    kt::Owned big = kt::MakePicture(4, 4, kt::Fill(4, 4, 0x102030));
    kt::Owned one = kt::MakePicture(1, 1, {0x405060});
    EXPECT_FALSE(MergePictures(big.get(), one.get(), nullptr)) << "a block of 4 bytes for 16 pixels";
    // 2 × 2 gives a block of stride 8 × 2 = 16 bytes: its plane, then what the host gave.
    kt::Owned small = kt::MakePicture(2, 2, {Rgb(0, 1, 0), Rgb(0, 2, 0), Rgb(0, 3, 0), Rgb(0, 4, 0)});
    std::vector<uint32_t> expected;
    // The small picture's 4 plane bytes are read as the first row of the larger one, not as a 2 ×
    // 2 corner, so pixels 0 to 3 have green 1 to 4. The other 12 bytes of its block are still
    // zero. Red is 0x10 throughout, from 0x102030.
    for (int i = 0; i < 16; ++i) expected.push_back(Rgb(0x10, i < 4 ? i + 1 : 0, 0));
    EXPECT_EQ(st::Shape(MergePictures(big.get(), small.get(), nullptr)), st::Shape(4, 4, expected));
}

TEST_F(MergeTest, WhateverFailsLeavesNothingAndOnlyLosesChannels) {
    kt::Owned p = kt::MakePicture(3, 2, kt::Fill(3, 2, Rgb(10, 20, 30)));
    kt::Owned r = Block({1, 2, 3, 4, 5, 6});
    // Merging blocks is all or nothing: each failure struck here must give nil. The merge of
    // pictures below is looser.
    EXPECT_GE(st::SweepExpectingNil([&] {
                  return kt::CallGlobal<void *>(st::kMergePlaneMemoryBlock, 3, 2, r.as<void *>(), r.as<void *>(),
                                                static_cast<void *>(nullptr));
              }),
              2);
    // Adds the byte pointer service to the usual failure points, because each plane's block is
    // read through it during the merge.
    std::vector<kt::FailurePoint> points = kt::FailurePoints();
    points.push_back(kt::HostServicePoint("memoryBlockGetPtr"));

    // Kept outside both lambdas: the first stores what a run produced and the second judges it
    // after that run's failure.
    std::vector<uint32_t> pixels;
    int struck = kt::SweepAllocationFailures(
        [&] {
            void *picture = kt::CallGlobal<void *>(st::kMergePlanePicture, p.as<void *>(), p.as<void *>(), p.as<void *>());
            pixels = rbhost::PicturePixels(picture);
            rbhost::Release(picture);
        },
        [&](const kt::FailurePoint &point, int n) {
            // A failure may cost a channel but must not garble one, so each of red, green and blue
            // is either 0 or its full value of 10, 20 or 30. The shift binds tighter than the
            // mask: 0x0A141E >> 8 & 0xFF is 0x14, which is 20.
            for (uint32_t c : pixels)
                for (int shift : {16, 8, 0}) {
                    uint32_t channel = c >> shift & 0xFF;
                    EXPECT_TRUE(channel == 0 || channel == (Rgb(10, 20, 30) >> shift & 0xFF)) << point.name << " " << n;
                }
        },
        points);
    EXPECT_GE(struck, 4) << "the platform's steps and the picture";
}

}  // namespace
