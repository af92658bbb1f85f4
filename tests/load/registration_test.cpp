// What each built library hands the host when it is loaded, a row each: the
// registrations in order, every record byte by byte at the host's offsets,
// and what it does for a host that lacks the registration services. What
// only one library registers (DblPoint, the Picture methods' order, the
// records read again after members ran) stays with that library's tests.
#include <string>
#include <vector>

#include "tests/support/fresh_load.h"
#include "tests/support/movie_declarations.h"
#include "tests/support/registered_records.h"
#include "tests/support/surface_declarations.h"
#include "tests/support/text_declarations.h"

namespace {

struct Row {
    const char *library;
    int version;
    // Every registration call, "service detail", in order (the version first).
    std::vector<std::string> calls;
};

std::vector<std::string> Calls(const char *version, const char *service, const std::vector<const char *> &details) {
    std::vector<std::string> calls = {std::string("RegisterPluginVersion ") + version};
    for (const char *detail : details) calls.push_back(std::string(service) + " " + detail);
    return calls;
}

std::vector<Row> Rows() {
    Row text{"KaprelText", 3,
             Calls("3", "PluginRegisterMethod", {std::begin(tx::kGlobalMethods), std::end(tx::kGlobalMethods)})};
    Row surface{"KaprelSurface", 5,
                {"RegisterPluginVersion 5", "PluginRegisterClass DblPoint", "PluginRegisterClassExtension Picture"}};
    for (const char *method : st::kGlobalMethods) surface.calls.push_back(std::string("PluginRegisterMethod ") + method);
    Row movie{"KaprelMovie", 5,
              Calls("5", "PluginRegisterClassExtension",
                    {std::begin(mv::kExtendedClasses), std::end(mv::kExtendedClasses)})};
    movie.calls.push_back(std::string("PluginRegisterMethod ") + mv::kEnterMovies);
    std::vector<Row> rows;
    for (const Row &row : {text, surface, movie})
        if (kt::IsBuilt(row.library)) rows.push_back(row);
    return rows;
}

const char *const kRegistrationServices[] = {"RegisterPluginVersion", "PluginRegisterMethod", "PluginRegisterClass",
                                             "PluginRegisterClassExtension"};

std::vector<std::string> Logged() {
    std::vector<std::string> calls;
    for (const rbhost::Call &call : rbhost::CallLog()) calls.push_back(call.service + " " + call.detail);
    return calls;
}

class RegistrationTest : public kt::FreshLoadTest, public ::testing::WithParamInterface<Row> {
protected:
    static void SetUpTestSuite() { kt::SettleFirstLoads(kt::BuiltLibraries()); }
    void Load() { LoadAfresh(GetParam().library); }
};

TEST_P(RegistrationTest, TheVersionThenEachRegistrationInOrder) {
    Load();
    EXPECT_EQ(Logged(), GetParam().calls);
    ASSERT_EQ(rbhost::Libraries().size(), 1u);
    EXPECT_EQ(rbhost::Libraries()[0].version, GetParam().version);
    for (const rbhost::Method &m : rbhost::GlobalMethods()) {
        EXPECT_TRUE(m.parsed.valid) << m.declaration;
        EXPECT_NE(m.routine, nullptr) << m.declaration;
    }
    for (const rbhost::ClassRecord &c : rbhost::Classes()) {
        SCOPED_TRACE(c.name);
        for (const rbhost::Method &m : c.methods) {
            EXPECT_TRUE(m.parsed.valid) << m.declaration;
            EXPECT_NE(m.routine, nullptr) << m.declaration;
        }
        for (const rbhost::Property &p : c.properties) EXPECT_NE(p.getter, nullptr) << p.name;
    }
}

// The records themselves, byte by byte at the host's offsets, while the
// library is loaded.
TEST_P(RegistrationTest, EachRecordHoldsItsFieldsAtTheHostsOffsets) {
    Load();
    kt::ExpectRecordsAsRegistered(rbhost::CallLog(), GetParam().version);
}

TEST_P(RegistrationTest, AHostWithoutRegisterPluginVersionStillGetsTheRest) {
    rbhost::Withhold("RegisterPluginVersion");
    Load();
    const std::vector<std::string> &calls = GetParam().calls;
    EXPECT_EQ(Logged(), std::vector<std::string>(calls.begin() + 1, calls.end()));
    ASSERT_EQ(rbhost::Libraries().size(), 1u);
    EXPECT_EQ(rbhost::Libraries()[0].version, -1);
}

TEST_P(RegistrationTest, AHostWithoutRegistrationServicesIsLeftAlone) {
    for (const char *service : kRegistrationServices) rbhost::Withhold(service);
    Load();
    EXPECT_TRUE(rbhost::CallLog().empty()) << ::testing::PrintToString(Logged());
}

INSTANTIATE_TEST_SUITE_P(EachBuiltLibrary, RegistrationTest, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row> &info) { return std::string(info.param.library); });

}  // namespace
