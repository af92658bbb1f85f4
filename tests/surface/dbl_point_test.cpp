// DblPoint's two Doubles through its property accessors, wherever the host
// puts the class data: the library is loaded afresh for each offset, so
// this runs in a program of its own.
#include <cmath>
#include <cstring>
#include <limits>

#include "tests/surface/surface_test.h"

namespace {

uint64_t Bits(double d) {
    uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

double FromBits(uint64_t b) {
    double d;
    std::memcpy(&d, &b, sizeof d);
    return d;
}

class DblPointTest : public kt::HostTest, public ::testing::WithParamInterface<int32_t> {
protected:
    void SetUp() override {
        kt::CountPlatformObjects();
        rbhost::ClearRegistry();
        rbhost::SetClassDataOffset(GetParam());
        library_ = rbhost::LoadPlugin(kt::LibraryPath("KaprelSurface"));
        ASSERT_TRUE(library_.ok());
        const rbhost::ClassRecord *c = rbhost::FindClass("DblPoint", false);
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->dataOffset, GetParam());
        for (const char *name : {"h", "v"}) {
            const rbhost::Property *p = rbhost::FindProperty("DblPoint", name);
            ASSERT_NE(p, nullptr) << name;
            getter_[name[0] == 'v'] = p->getter;
            setter_[name[0] == 'v'] = p->setter;
        }
        kt::HostTest::SetUp();
    }
    void TearDown() override {
        kt::HostTest::TearDown();
        rbhost::UnloadPlugin(library_);
        rbhost::SetClassDataOffset(24);
    }
    // The two Doubles as they lie in the class data.
    static void Raw(const kt::Owned &point, double *h, double *v) {
        const unsigned char *data = static_cast<const unsigned char *>(rbhost::InstanceData(point.get()));
        std::memcpy(h, data, sizeof *h);
        std::memcpy(v, data + 8, sizeof *v);
    }

    rbhost::LoadedLibrary library_;
    // h (0) or v (1) through its accessors, as the host calls them.
    double Get(int which, void *point, int32_t param) { return kt::CallInSlots<double>(getter_[which], point, param); }
    void Set(int which, void *point, int32_t param, double value) {
        kt::CallInSlots<void>(setter_[which], point, param, value);
    }
    void *getter_[2] = {nullptr, nullptr};
    void *setter_[2] = {nullptr, nullptr};
};

TEST_P(DblPointTest, ANewPointIsTheOrigin) {
    kt::Owned point(rbhost::NewInstance("DblPoint"));
    EXPECT_EQ(Bits(Get(0, point.as<void *>(), 0)), Bits(0.0));
    EXPECT_EQ(Bits(Get(1, point.as<void *>(), 0)), Bits(0.0));
}

TEST_P(DblPointTest, EachCoordinateKeepsAnyDoubleBitForBitAndLeavesTheOther) {
    const double kValues[] = {-0.5, 1e300, std::numeric_limits<double>::quiet_NaN(), FromBits(0xFFF8000000000123),
                              -0.0, -std::numeric_limits<double>::infinity(), 4.9e-324};
    kt::Owned point(rbhost::NewInstance("DblPoint"));
    void *p = point.as<void *>();
    Set(0, p, 0, 3.25);
    Set(1, p, 0, -7.5);
    for (double value : kValues) {
        SCOPED_TRACE(::testing::Message() << std::hex << Bits(value));
        for (int which : {0, 1}) {
            double before = Get(1 - which, p, 0);
            Set(which, p, 12345, value);  // the parameter means nothing
            EXPECT_EQ(Bits(Get(which, p, -1)), Bits(value)) << (which ? "v" : "h");
            EXPECT_EQ(Bits(Get(1 - which, p, 0)), Bits(before)) << "the other co-ordinate changed";
        }
        double h, v;
        Raw(point, &h, &v);
        EXPECT_EQ(Bits(h), Bits(value)) << "h is the first Double of the class data";
        EXPECT_EQ(Bits(v), Bits(value)) << "v is the second";
    }
}

// A Double result of 32-bit Windows comes back on the x87 stack, which makes
// a signalling NaN quiet on the way; what is stored stays as it was.
TEST_P(DblPointTest, ASignallingNaNIsStoredAsItIs) {
    kt::Owned point(rbhost::NewInstance("DblPoint"));
    const double signalling = FromBits(0x7FF4000000000123);
    Set(1, point.as<void *>(), 0, signalling);
    double h, v;
    Raw(point, &h, &v);
    EXPECT_EQ(Bits(v), Bits(signalling));
    EXPECT_EQ(Bits(h), Bits(0.0));
    EXPECT_TRUE(std::isnan(Get(1, point.as<void *>(), 0)));
}

TEST_P(DblPointTest, TheAccessorsReadWhatTheClassDataHolds) {
    kt::Owned point = st::Point(1.5, -2.25);
    EXPECT_EQ(Get(0, point.as<void *>(), 0), 1.5);
    EXPECT_EQ(Get(1, point.as<void *>(), 0), -2.25);
}

// 24 is the stand-in's usual offset; 0 puts the Doubles at the instance
// itself and 3 leaves them unaligned.
INSTANTIATE_TEST_SUITE_P(Offsets, DblPointTest, ::testing::Values(24, 0, 3),
                         [](const ::testing::TestParamInfo<int32_t> &info) { return "Offset" + std::to_string(info.param); });

}  // namespace
