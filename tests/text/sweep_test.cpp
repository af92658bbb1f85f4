// KaprelText allocates nothing but its result: when the host cannot build
// the String, the methods give nil and still leave the source unlocked.
#include "tests/support/sweep.h"
#include "tests/support/text_declarations.h"

namespace {

// Sweeps allocation failures over the four substring methods: each call stores its String in a
// shared result, which the check run at each failure expects to be nil with no lock left on the
// source.
class TextSweepTest : public kt::HostTest {};

TEST_F(TextSweepTest, EveryMethodGivesNilWhenItsStringCannotBeBuilt) {
    ASSERT_TRUE(kt::Library("KaprelText").ok());
    // The literal is split because \xA0 would otherwise take A, B and C as further hex digits.
    kt::Owned source(rbhost::NewString("\x82\xA0" "ABC"));
    void *s = const_cast<void *>(source.get());
    const std::string kMethods[] = {tx::kMid, tx::kMidB};
    const std::string kLenMethods[] = {tx::kLenMid, tx::kLenMidB};
    void *result = nullptr;
    auto expectNil = [&](const kt::FailurePoint &, int) {
        EXPECT_EQ(result, nullptr);
        EXPECT_EQ(rbhost::StringLockCount(s), 0);
    };
    for (const std::string &m : kMethods) {
        SCOPED_TRACE(m);
        // One struck allocation per call is the rule held here: a second would mean the method
        // allocates something besides its result.
        int struck = kt::SweepAllocationFailures(
            [&] {
                result = kt::CallGlobal<void *>(m, s, 2);
                rbhost::Release(result);
            },
            expectNil);
        EXPECT_EQ(struck, 1);
    }
    for (const std::string &m : kLenMethods) {
        SCOPED_TRACE(m);
        int struck = kt::SweepAllocationFailures(
            [&] {
                result = kt::CallGlobal<void *>(m, s, 1, 2);
                rbhost::Release(result);
            },
            expectNil);
        EXPECT_EQ(struck, 1);
    }
}

}  // namespace
