// The stand-in host takes nil only where the contract says a service takes
// it, and no object it has destroyed; it checks every word of a definition
// record that must be zero, and reads a library's records again whenever a
// routine is looked up in them.
#include <functional>

#include "platform/rbhost/records.h"
#include "platform/win32/win32.h"
#include "tests/support/harness.h"
#include "tests/support/movies.h"
#include "tests/support/pictures.h"

namespace {

// Looks a service up by name and casts it to the signature the caller gives. The compiler cannot
// check that Fn agrees with the service, so each use must spell out the right parameters and
// result.
template <typename Fn>
Fn Service(const char *name) {
    return reinterpret_cast<Fn>(rbhost::Resolve(name));
}

class HostMisusesTest : public kt::HostTest {
protected:
    // The misuses noted since the last look, joined; cleared.
    static std::string Noted() {
        std::string all;
        for (const std::string &m : rbhost::Misuses()) all += m + "; ";
        // The reset must follow the copy, or there would be nothing left to return. As each call
        // clears the list, a second call in a row returns an empty string; keep the result if it
        // is needed twice.
        rbhost::ResetForTest();
        return all;
    }
};

// One service wrapped so that the object is its only open argument. The wrapper fills in the
// others and drops the result, which lets one loop drive services with different signatures.
struct Use {
    const char *what;
    std::function<void(void *)> call;  // given the object, or nil
};

// Every service that takes an object, with the object in its place.
std::vector<Use> Uses() {
    // A new entry is picked up by both the nil test and the destroyed-object test. REALLockString
    // and REALUnlockString are left out because they accept nil, which the nil test would report
    // as a failure.
    return {
        {"REALUnlockObject", [](void *o) { Service<void (*)(void *)>("REALUnlockObject")(o); }},
        {"StringGetPString", [](void *o) { Service<const unsigned char *(*)(void *)>("StringGetPString")(o); }},
        {"REALpathFromFolderItem", [](void *o) { Service<void *(*)(void *)>("REALpathFromFolderItem")(o); }},
        {"lockPictureDescription",
         [](void *o) {
             // A real, zeroed description is passed, so the output argument is not null when the
             // object is.
             rbhost::RBPictureDescription d{};
             Service<int32_t (*)(void *, rbhost::RBPictureDescription *)>("lockPictureDescription")(o, &d);
         }},
        {"unlockPictureDescription", [](void *o) { Service<void (*)(void *)>("unlockPictureDescription")(o); }},
        {"drawPicturePrimitive",
         [](void *o) {
             rbhost::RBRect16 r{0, 0, 1, 1};
             Service<void (*)(HDC, void *, const rbhost::RBRect16 *, int32_t)>("drawPicturePrimitive")(nullptr, o, &r, 0);
         }},
        {"memoryBlockGetPtr", [](void *o) { Service<void *(*)(void *)>("memoryBlockGetPtr")(o); }},
        {"memoryBlockGetSize", [](void *o) { Service<int32_t (*)(void *)>("memoryBlockGetSize")(o); }},
        {"getMovieMovie", [](void *o) { Service<void *(*)(void *)>("getMovieMovie")(o); }},
        {"getMoviePlayerController", [](void *o) { Service<void *(*)(void *)>("getMoviePlayerController")(o); }},
        {"PluginRegisterMethod", [](void *o) { Service<void (*)(void *)>("PluginRegisterMethod")(o); }},
        {"PluginRegisterClass", [](void *o) { Service<void (*)(void *)>("PluginRegisterClass")(o); }},
        {"PluginRegisterClassExtension", [](void *o) { Service<void (*)(void *)>("PluginRegisterClassExtension")(o); }},
    };
}

// Noted() empties the list after each service, so a misuse noted for one cannot make the next one
// pass.
TEST_F(HostMisusesTest, NilIsAMisuseOfEveryServiceThatDoesNotTakeIt) {
    for (const Use &use : Uses()) {
        SCOPED_TRACE(use.what);
        use.call(nullptr);
        EXPECT_NE(Noted(), "") << "nil passed without a misuse noted";
    }
    // This service takes a memory handle and a second argument, not an object, so it is tried
    // outside the table. It must also return null, not only note the misuse.
    auto buildPicture = Service<void *(*)(HGLOBAL, int32_t)>("REALBuildPictureFromDIB");
    EXPECT_EQ(buildPicture(nullptr, 1), nullptr);
    EXPECT_NE(Noted(), "");
}

TEST_F(HostMisusesTest, NilIsTakenWhereTheContractSaysSo) {
    Service<void (*)(void *)>("REALLockString")(nullptr);
    Service<void (*)(void *)>("REALUnlockString")(nullptr);
    // A null text is accepted together with length 0 and yields an empty String, not a null one.
    kt::Owned empty(Service<void *(*)(const char *, int32_t)>("REALBuildString")(nullptr, 0));
    EXPECT_EQ(rbhost::StringBytes(empty.get()), "");
    // One look covers all the calls above, as nothing has cleared the list in between.
    EXPECT_EQ(Noted(), "");
}

// Each object kind made and destroyed, then handed to every service that
// takes an object: each notes a misuse. A destroyed String's lock is one too.
TEST_F(HostMisusesTest, AnObjectTheHostDestroyedIsAMisuseOfEveryService) {
    // The addresses of these two locals serve as distinct, non-null handles; there is no real
    // movie or controller behind them.
    int movie = 0, controller = 0;
    std::vector<void *> dead;
    // The handles are on the heap so that each can be deleted inside the loop. Handles held
    // directly in the braced list would stay alive until the loop ended.
    for (kt::Owned *made : {new kt::Owned(rbhost::NewString("gone")), new kt::Owned(kt::MakePicture(2, 2, {})),
                            new kt::Owned(rbhost::NewMemoryBlock("gone")),
                            new kt::Owned(kt::MakeMovie(reinterpret_cast<QTMovie>(&movie))),
                            new kt::Owned(kt::MakeMoviePlayer(reinterpret_cast<QTMovieController>(&controller))),
                            new kt::Owned(kt::MakeFolderItem("C:\\gone.mov"))}) {
        // The address has to be taken before the delete. Afterwards it is only a value to hand to
        // the services and must not be read through here.
        dead.push_back(const_cast<void *>(made->get()));
        delete made;
    }
    // Every dead object goes to every service, also to those meant for another kind: 6 objects and
    // 10 services make 60 pairs. A destroyed String given to memoryBlockGetSize must be noted just
    // as a destroyed MemoryBlock is.
    for (void *object : dead)
        for (const Use &use : Uses()) {
            // Searching backwards from position 0 can only match at the start, so this tests for a
            // prefix.
            if (std::string(use.what).rfind("PluginRegister", 0) == 0) continue;  // records, not objects
            SCOPED_TRACE(use.what);
            use.call(object);
            EXPECT_NE(Noted(), "") << "a destroyed object passed without a misuse noted";
        }
    // The first entry is the String, as it comes first in the list above. Its lock is tried apart
    // because it is not in the table.
    Service<void (*)(void *)>("REALLockString")(dead[0]);
    EXPECT_NE(Noted(), "");
}

// Records of the host's own, each with one word that must be zero set.
TEST_F(HostMisusesTest, EveryZeroWordOfADefinitionRecordIsChecked) {
    auto registerMethod = Service<void (*)(rbhost::RBMethodRecord *)>("PluginRegisterMethod");
    auto registerClass = Service<void (*)(rbhost::RBClassRecord *)>("PluginRegisterClass");
    auto registerExtension = Service<void (*)(rbhost::RBClassRecord *)>("PluginRegisterClassExtension");
    // Only the address is used, as a non-null routine for the records; nothing in this test calls
    // it.
    static int routine;
    rbhost::RBMethodRecord method{&routine, 0, "Probe() as Integer"};
    registerMethod(&method);
    rbhost::RBPropertyRecord property{0, "h", "Double", 0, &routine, nullptr, {0, 0, 0, 0}};
    // The braces zero every word, so the reserved ones start out valid and only the fields set
    // below differ.
    rbhost::RBClassRecord good{};
    good.version = 5;
    good.name = "Probe";
    good.properties = &property;
    good.propertyCount = 1;
    // The class points at the same method and property records that are changed below, so
    // registering the class also brings a slip in either of them before the host.
    good.methods = &method;
    good.methodCount = 1;
    registerClass(&good);
    registerExtension(&good);
    // The unchanged records must pass first; otherwise a misuse seen below could not be put down
    // to the slip.
    EXPECT_EQ(Noted(), "") << "a record whose zero words are all zero";

    // Each slip sets one reserved word in the locals above, which it captures by reference. There
    // are 17: one in the method, six in the property and ten in the class.
    std::vector<std::pair<std::string, std::function<void()>>> slips;
    slips.push_back({"method zero", [&] { method.reserved = 1; }});
    slips.push_back({"property zero0", [&] { property.reserved0 = 1; }});
    slips.push_back({"property zero1", [&] { property.reserved1 = 1; }});
    // The index is captured by value, since the slips run after this loop has ended and its
    // variable is gone.
    for (int i = 0; i < 4; ++i) slips.push_back({"property zero2 " + std::to_string(i), [&, i] { property.reserved2[i] = 1; }});
    slips.push_back({"class zero0", [&] { good.reserved0 = 1; }});
    for (int i = 0; i < 2; ++i) slips.push_back({"class zero1 " + std::to_string(i), [&, i] { good.reserved1[i] = 1; }});
    for (int i = 0; i < 7; ++i) slips.push_back({"class zero2 " + std::to_string(i), [&, i] { good.reserved2[i] = 1; }});
    for (const auto &slip : slips) {
        SCOPED_TRACE(slip.first);
        // All three records are saved, because copying the class copies only its pointers to the
        // method and the property, not what they point at.
        rbhost::RBMethodRecord savedMethod = method;
        rbhost::RBPropertyRecord savedProperty = property;
        rbhost::RBClassRecord savedClass = good;
        slip.second();
        registerClass(&good);
        // Looking after each registration, not once after both, makes the class and the extension
        // path each prove their own check.
        EXPECT_NE(Noted().find("nonzero reserved word"), std::string::npos) << "as a class";
        registerExtension(&good);
        EXPECT_NE(Noted().find("nonzero reserved word"), std::string::npos) << "as an extension";
        // Restoring everything leaves exactly one wrong word in the next round, so no slip can
        // pass on the strength of an earlier one.
        method = savedMethod;
        property = savedProperty;
        good = savedClass;
    }
    // A global method is registered on its own, without a class around it. The value -1 shows that
    // a negative word counts as nonzero too.
    method.reserved = -1;
    registerMethod(&method);
    EXPECT_NE(Noted().find("nonzero reserved word"), std::string::npos) << "a global method";
    // The registered records are locals of this test, so the registry is emptied before they go
    // out of scope. The checks above are all non-fatal, so this line is reached even when some of
    // them fail.
    rbhost::ClearRegistry();
}

// A library's records are static: the host reads them again at each lookup
// and notes a misuse when one no longer holds what it registered.
class RecordsReadAgainTest : public HostMisusesTest {
protected:
    void SetUp() override {
        HostMisusesTest::SetUp();
        // Starts from an empty registry, so that a lookup meets the records of the library the
        // test loads and not those of an earlier one.
        rbhost::ClearRegistry();
    }
    void TearDown() override {
        rbhost::ClearRegistry();
        HostMisusesTest::TearDown();
    }
    // The records a library handed to a registration service, as it loaded.
    static std::vector<void *> RecordsOf(const char *service) {
        // Works from the call log, so it must be called after the load and before the log is
        // cleared. The const is cast away because the tests change these records in place.
        std::vector<void *> records;
        for (const rbhost::Call &call : rbhost::CallLog())
            if (call.service == service) records.push_back(const_cast<void *>(call.object));
        return records;
    }
};

TEST_F(RecordsReadAgainTest, AMethodRecordThatChangedIsNotedAtLookup) {
    rbhost::LoadedLibrary library = rbhost::LoadPlugin(kt::LibraryPath("KaprelText"));
    ASSERT_TRUE(library.ok());
    std::vector<void *> records = RecordsOf("PluginRegisterMethod");
    ASSERT_FALSE(records.empty());
    auto *record = static_cast<rbhost::RBMethodRecord *>(records[0]);
    // Copied into a string because one of the changes below replaces the record's pointer, while
    // every lookup must still ask for the declaration as it was registered.
    const std::string declaration = record->declaration;
    EXPECT_NE(rbhost::FindGlobal(declaration), nullptr);
    // The lookup of an untouched record must be silent, which also clears the list for the rounds
    // below.
    EXPECT_EQ(Noted(), "");
    const struct {
        const char *what;
        std::function<void(rbhost::RBMethodRecord &)> change;
    } kChanges[] = {
        {"its zero word", [](rbhost::RBMethodRecord &r) { r.reserved = 1; }},
        {"its routine", [](rbhost::RBMethodRecord &r) { r.routine = nullptr; }},
        {"its declaration", [](rbhost::RBMethodRecord &r) { r.declaration = "kpl_Mid() as String"; }},
    };
    for (const auto &c : kChanges) {
        SCOPED_TRACE(c.what);
        rbhost::RBMethodRecord saved = *record;
        c.change(*record);
        // The result is ignored: what counts is that the lookup noted the change, not whether it
        // still found the routine.
        rbhost::FindGlobal(declaration);
        EXPECT_NE(Noted().find("changed after its registration"), std::string::npos);
        *record = saved;
        // With the record restored the same lookup must be silent again, so the host compares the
        // present contents each time and does not mark the record as bad for good.
        rbhost::FindGlobal(declaration);
        EXPECT_EQ(Noted(), "");
    }
    // Unloading comes last, since the record pointers used above lead into the library's own data.
    rbhost::UnloadPlugin(library);
}

TEST_F(RecordsReadAgainTest, AClassRecordThatChangedIsNotedAtLookup) {
    rbhost::LoadedLibrary library = rbhost::LoadPlugin(kt::LibraryPath("KaprelSurface"));
    ASSERT_TRUE(library.ok());
    // The library may register several classes, so the one wanted is picked by name, and stays
    // null if it is not there.
    rbhost::RBClassRecord *point = nullptr;
    for (void *r : RecordsOf("PluginRegisterClass"))
        if (std::string(static_cast<rbhost::RBClassRecord *>(r)->name) == "DblPoint")
            point = static_cast<rbhost::RBClassRecord *>(r);
    ASSERT_NE(point, nullptr);
    // The property at index 0 is read here and altered below, so the class must have at least one.
    ASSERT_GT(point->propertyCount, 0);
    const std::string property = point->properties[0].name;
    ASSERT_NE(rbhost::FindProperty("DblPoint", property), nullptr);
    EXPECT_EQ(Noted(), "");
    // Index 6 is the last of the seven words in reserved2. Setting the offset to 0 is a change
    // only because the host wrote another value there at registration.
    const struct {
        const char *what;
        std::function<void(rbhost::RBClassRecord &)> change;
    } kChanges[] = {
        {"its last zero word", [](rbhost::RBClassRecord &r) { r.reserved2[6] = 1; }},
        {"its data size", [](rbhost::RBClassRecord &r) { r.dataSize += 8; }},
        {"the offset the host entered", [](rbhost::RBClassRecord &r) { r.dataOffset = 0; }},
        {"a property's zero word", [](rbhost::RBClassRecord &r) { r.properties[0].reserved2[3] = 1; }},
        {"a property's getter", [](rbhost::RBClassRecord &r) { r.properties[0].getter = nullptr; }},
    };
    for (const auto &c : kChanges) {
        SCOPED_TRACE(c.what);
        rbhost::RBClassRecord saved = *point;
        // The copy of the class holds only the pointer to its properties, so the property that two
        // of the changes alter is saved separately.
        rbhost::RBPropertyRecord savedProperty = point->properties[0];
        c.change(*point);
        rbhost::FindProperty("DblPoint", property);
        EXPECT_NE(Noted().find("changed after its registration"), std::string::npos);
        *point = saved;
        // Both saved records go back before the second lookup, which has to be silent for the next
        // round to start clean.
        point->properties[0] = savedProperty;
        rbhost::FindProperty("DblPoint", property);
        EXPECT_EQ(Noted(), "");
    }
    rbhost::UnloadPlugin(library);
}

}  // namespace
