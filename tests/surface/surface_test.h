// KaprelSurface loaded as the host loads it, with the declarations its
// tests call (tests/support/surface_declarations.h) and small helpers for
// points, pictures and blocks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/differences.h"
#include "tests/support/pictures.h"
#include "tests/support/surface_declarations.h"

namespace st {

// (red, green, blue) as a Color.
constexpr uint32_t Rgb(int r, int g, int b) { return static_cast<uint32_t>(r << 16 | g << 8 | b); }

// A method of the Picture extension on `picture` (which may be null).
template <typename R, typename... A>
R OnPicture(const char *declaration, const void *picture, A... args) {
    return kt::CallMember<R>("Picture", declaration, const_cast<void *>(picture), args...);
}

// A method that returns a host object, owned by the test from then on.
template <typename... A>
kt::Owned ObjectOf(const char *declaration, const void *picture, A... args) {
    return kt::Owned(OnPicture<void *>(declaration, picture, args...));
}

template <typename... A>
kt::Owned GlobalObject(const char *declaration, A... args) {
    return kt::Owned(kt::CallGlobal<void *>(declaration, args...));
}

// A DblPoint holding (h, v), written straight into its class data.
kt::Owned Point(double h, double v);

// The size and pixels of a picture the library returned, as "w x h: pixels".
std::string Shape(const kt::Owned &picture);
std::string Shape(int32_t width, int32_t height, const std::vector<uint32_t> &pixels);

// The bytes of a block as numbers, for readable comparisons.
std::vector<int> BlockValues(const kt::Owned &block);

// Fails each allocation of `call` in turn, the host's memoryBlockGetPtr
// included: every time nil, and nothing left. Gives how many struck.
int SweepExpectingNil(const std::function<void *()> &call);

// How often the host drew a picture, from the call log.
int Conversions();

class SurfaceTest : public kt::HostTest {
protected:
    void SetUp() override;
};

}  // namespace st
