// Binding QuickTime, white-box: each case binds a record of its own, so
// that every way of finding the module can be tried in one program. The
// module counts as gone when GetModuleHandleA no longer finds it, which
// shows that the binding kept no reference it should not. A module the
// binding loaded itself keeps one reference for good; a case lets it go by
// hand.
#include <filesystem>

#include "movie/quicktime.h"
#include "platform/win32/test_controls.h"
#include "tests/support/movies.h"

namespace {

namespace fs = std::filesystem;

bool ModuleLoaded() { return GetModuleHandleA(QT_MODULE_NAME) != nullptr; }

// Drops the one reference a binding keeps on a module it loaded itself.
void ReleaseBindingsReference() { FreeLibrary(GetModuleHandleA(QT_MODULE_NAME)); }

intptr_t MoviesError(qt::Binding &b) { return qt::Dispatch(b, kQTGetMoviesError, nullptr, 0, qt::kNotBound); }

#ifndef _WIN32
// A folder of this test's own, made afresh.
fs::path ScratchFolder(const std::string &name) {
    fs::path folder = fs::path(kt::QuickTimePath()).parent_path() / ("binding-test-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}
#endif

class BindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(ModuleLoaded()) << "a QuickTime.qts is loaded before the test";
#ifdef _WIN32
        // A copy that an earlier run left behind would make QuickTime present.
        char directory[MAX_PATH];
        UINT n = GetSystemDirectoryA(directory, MAX_PATH);
        std::error_code ignored;
        fs::remove(fs::path(std::string(directory, n)) / QT_MODULE_NAME, ignored);
#else
        KaprelSetSystemDirectory(ScratchFolder("empty-system").string().c_str());
#endif
    }
    void TearDown() override {
#ifndef _WIN32
        KaprelResetSystemDirectory();
#endif
        EXPECT_FALSE(ModuleLoaded()) << "the test left a QuickTime.qts loaded";
    }
};

TEST_F(BindingTest, WithoutQuickTimeEveryCallFailsAndNothingIsLoaded) {
    qt::Binding b;
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_EQ(MoviesError(b), kQTUnknownSelectorErr);
        intptr_t movie[] = {0x1234};
        EXPECT_EQ(qt::Dispatch(b, kQTGetMovieDuration, movie, 1, 0), 0);
        EXPECT_EQ(b.dispatcher, nullptr);
    }
    EXPECT_FALSE(ModuleLoaded());
}

TEST_F(BindingTest, AModuleTheHostLoadedIsUsedAndItsExtraReferenceReleased) {
    HMODULE host = LoadLibraryA(kt::QuickTimePath().c_str());
    ASSERT_NE(host, nullptr);
    const QTStandInControl *control = kt::ControlOf(host);
    ASSERT_NE(control, nullptr);
    qt::Binding b;
    ASSERT_TRUE(qt::Bind(b));
    EXPECT_EQ(reinterpret_cast<void *>(b.dispatcher),
              reinterpret_cast<void *>(GetProcAddress(host, QT_ENTRY_DISPATCHER)));

    QTMovie movie = control->NewMovie(750, QTRect{0, 0, 1, 1});
    intptr_t args[] = {reinterpret_cast<intptr_t>(movie)};
    EXPECT_EQ(qt::Dispatch(b, kQTGetMovieTimeScale, args, 1, 0), 750);
    EXPECT_EQ(MoviesError(b), 0);
    control->Reset();

    FreeLibrary(host);  // the host's own reference was the only one
    EXPECT_FALSE(ModuleLoaded());
}

// Each entry missing in turn: the others resolve, and where the dispatcher
// is there it answers as if bound, so only stopping at the missing one
// keeps the binding unbound.
TEST_F(BindingTest, AModuleWithAnEntryMissingBindsNothingUntilALaterCall) {
    for (const kt::ModuleLackingAnEntry &lacking : kt::QuickTimesLackingAnEntry()) {
        SCOPED_TRACE(std::string("without ") + lacking.entry);
        HMODULE broken = LoadLibraryA(lacking.path.c_str());
        ASSERT_NE(broken, nullptr);
        ASSERT_EQ(GetProcAddress(broken, lacking.entry), nullptr);
        qt::Binding b;
        for (int attempt = 0; attempt < 3; ++attempt) {
            EXPECT_EQ(MoviesError(b), kQTUnknownSelectorErr);
            intptr_t none[] = {0};
            EXPECT_EQ(qt::Dispatch(b, kQTNewMovieFromScrap, none, 1, 0), 0);
            EXPECT_EQ(b.dispatcher, nullptr);
        }
        const bool bound = b.dispatcher != nullptr;
        FreeLibrary(broken);
        ASSERT_FALSE(bound) << "bound, and about to call a module that is gone";
        EXPECT_FALSE(ModuleLoaded()) << "the attempts piled up references";

        HMODULE host = LoadLibraryA(kt::QuickTimePath().c_str());
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(MoviesError(b), 0);
        EXPECT_NE(b.dispatcher, nullptr);
        FreeLibrary(host);
        EXPECT_FALSE(ModuleLoaded());
    }
}

TEST_F(BindingTest, TheSystemDirectorysModuleIsLoadedAndHeldByOneReference) {
    kt::QuickTimeInSystemDirectory system;
    qt::Binding b;
    EXPECT_EQ(MoviesError(b), 0);
    ASSERT_NE(b.dispatcher, nullptr);
    HMODULE loaded = GetModuleHandleA(QT_MODULE_NAME);
    ASSERT_NE(loaded, nullptr);
    char path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(loaded, path, MAX_PATH);
    ASSERT_GT(n, 0u);
    EXPECT_TRUE(fs::equivalent(fs::path(std::string(path, n)), fs::path(system.copy()))) << path;
    // A binding that finds its own module loaded adds no reference.
    qt::Binding again;
    EXPECT_EQ(MoviesError(again), 0);
    ReleaseBindingsReference();
    EXPECT_FALSE(ModuleLoaded());
}

// The binding loaded it itself, and lets it go again at once.
TEST_F(BindingTest, ASystemDirectoryModuleWithAnEntryMissingIsReleasedAtOnce) {
    for (const kt::ModuleLackingAnEntry &lacking : kt::QuickTimesLackingAnEntry()) {
        SCOPED_TRACE(std::string("without ") + lacking.entry);
        qt::Binding b;
        {
            kt::QuickTimeInSystemDirectory system(lacking.path);
            for (int attempt = 0; attempt < 3; ++attempt) {
                EXPECT_EQ(MoviesError(b), kQTUnknownSelectorErr);
                EXPECT_EQ(b.dispatcher, nullptr);
                EXPECT_FALSE(ModuleLoaded());
            }
        }
        kt::QuickTimeInSystemDirectory system;
        EXPECT_EQ(MoviesError(b), 0);
        EXPECT_TRUE(ModuleLoaded());
        ReleaseBindingsReference();
        EXPECT_FALSE(ModuleLoaded());
    }
}

#ifndef _WIN32

// Paths that do not fit MAX_PATH, or no system directory at all: no load is
// even tried, so no cut or relative path can name another file.
TEST_F(BindingTest, APathThatWouldNotFitIsNeverLoaded) {
    fs::path base = ScratchFolder("long");
    const size_t kName = 1 + std::string(QT_MODULE_NAME).size();  // "\QuickTime.qts"
    struct Row {
        const char *what;
        bool available;
        size_t length;  // of the system directory
        bool loads;
    } rows[] = {
        {"no system directory", false, 0, false},
        {"a directory of 300 characters", true, 300, false},
        {"a directory of MAX_PATH - 1", true, MAX_PATH - 1, false},
        {"one character too long with the name", true, MAX_PATH - kName, false},
        {"the longest that fits", true, MAX_PATH - 1 - kName, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        std::string directory = base.string() + "/";
        while (directory.size() < row.length) directory += "d";
        directory.resize(row.length);
        KaprelSetSystemDirectory(row.available ? directory.c_str() : nullptr);
        int calls = KaprelModuleLoadCalls();
        qt::Binding b;
        EXPECT_FALSE(qt::Bind(b));
        EXPECT_EQ(KaprelModuleLoadCalls() - calls, row.loads ? 1 : 0);
        if (row.loads) {
            EXPECT_EQ(std::string(KaprelLastModuleLoadName()), directory + "\\" + QT_MODULE_NAME);
        }
    }
}

TEST_F(BindingTest, AModuleLoadedFromAPathTooLongForMaxPathIsNotBound) {
    const fs::path root = ScratchFolder("deep");
    fs::path folder = root;
    while (folder.string().size() < MAX_PATH) folder /= std::string(40, 'd');
    fs::create_directories(folder);
    fs::path copy = folder / QT_MODULE_NAME;
    fs::copy_file(kt::QuickTimePath(), copy);
    HMODULE host = LoadLibraryA(copy.string().c_str());
    ASSERT_NE(host, nullptr);
    int calls = KaprelModuleLoadCalls();
    qt::Binding b;
    EXPECT_FALSE(qt::Bind(b));
    EXPECT_EQ(KaprelModuleLoadCalls(), calls);
    FreeLibrary(host);
    fs::remove_all(root);
}

#endif

}  // namespace
