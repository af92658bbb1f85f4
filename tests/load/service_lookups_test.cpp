// Each library loaded afresh and every routine it registers called twice:
// the resolver is asked at most once per service over the load, since each
// accessor keeps the address it found, and never for a service that the
// routine asking did not then call. The library is loaded here alone, never
// through kt::Library, so that the counts start with its load.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/movie_files.h"
#include "tests/support/movies.h"
#include "tests/support/pictures.h"

namespace {

using Word = intptr_t;

// One argument as the declared type passes it: a word or a Double.
struct Arg {
    bool isDouble;
    Word word;
    double real;
};

template <typename R, typename... A>
R Invoke(void *routine, A... args) {
    return reinterpret_cast<R (*)(A...)>(routine)(args...);
}

// The routine called with the arguments' types, built up one at a time.
constexpr size_t kMostArguments = 6;
template <typename R, typename... A>
R Call(void *routine, const std::vector<Arg> &args, size_t i, A... done) {
    if constexpr (sizeof...(A) >= kMostArguments) {
        return Invoke<R>(routine, done...);
    } else {
        if (i == args.size()) return Invoke<R>(routine, done...);
        if (args[i].isDouble) return Call<R>(routine, args, i + 1, done..., args[i].real);
        return Call<R>(routine, args, i + 1, done..., args[i].word);
    }
}

std::string Lower(std::string s) {
    for (char &c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

bool IsObjectType(const std::string &type) {
    static const std::set<std::string> kObjects = {"string", "picture", "memoryblock", "movie", "dblpoint"};
    return kObjects.count(Lower(type)) != 0;
}

// What a call is given: one object of each kind, and plain values.
struct Stage {
    kt::Owned text{rbhost::NewString("abcdef")};
    kt::Owned picture = kt::MakePicture(4, 3, kt::Fill(4, 3, 0x336699));
    kt::Owned block{rbhost::NewMemoryBlock(std::string(64, '\1'))};
    kt::Owned point{rbhost::NewInstance("DblPoint")};
    std::unique_ptr<kt::TestMovie> qtMovie;
    std::unique_ptr<kt::TestController> qtController;
    std::optional<kt::Owned> movie, player, folder;

    explicit Stage(bool movies) {
        if (point) {
            const double hv[2] = {1.0, 1.0};
            std::memcpy(rbhost::InstanceData(point.get()), hv, sizeof hv);
        }
        if (!movies) return;
        qtMovie.reset(new kt::TestMovie(600, QTRect{0, 0, 3, 4}, {kt::VideoTrack(600, 3, 200, 1), kt::SoundTrack(600, 600)}));
        qtController.reset(new kt::TestController(*qtMovie));
        movie.emplace(kt::MakeMovie(*qtMovie));
        player.emplace(kt::MakeMoviePlayer(*qtController));
        folder.emplace(kt::MakeFolderItem(kt::ScratchFolder("service-lookups") + "lookups.mov"));
    }

    // A value of the declared type; false for a type this stage has none of.
    bool Of(const std::string &declared, Arg *arg) const {
        std::string type = Lower(declared);
        *arg = Arg{false, 0, 0};
        if (type == "double") return arg->isDouble = true, arg->real = 0.5, true;
        if (type == "integer" || type == "boolean") return arg->word = 1, true;
        if (type == "color") return arg->word = 0x336699, true;
        const std::map<std::string, const kt::Owned *> objects = {
            {"string", &text},   {"picture", &picture}, {"memoryblock", &block}, {"dblpoint", &point},
            {"movie", movie ? &*movie : nullptr}, {"movieplayer", player ? &*player : nullptr},
            {"folderitem", folder ? &*folder : nullptr}};
        auto it = objects.find(type);
        if (it == objects.end() || !it->second || !*it->second) return false;
        arg->word = reinterpret_cast<Word>(it->second->get());
        return true;
    }
};

// A routine to drive, with its arguments (the object first for a member)
// and its result's type.
struct Routine {
    std::string name;
    void *address;
    std::vector<Arg> args;
    std::string result;
};

std::vector<Routine> RoutinesOf(const Stage &stage) {
    std::vector<Routine> routines;
    auto add = [&](const std::string &name, void *address, std::vector<std::string> types, const std::string &result,
                   std::vector<Arg> leading) {
        Routine r{name, address, leading, result};
        for (const std::string &type : types) {
            Arg arg;
            if (!stage.Of(type, &arg)) {
                ADD_FAILURE() << name << ": no value of type " << type;
                return;
            }
            r.args.push_back(arg);
        }
        if (address) routines.push_back(r);
    };
    auto params = [](const rbhost::Declaration &d) {
        std::vector<std::string> types;
        for (const rbhost::Parameter &p : d.parameters) types.push_back(p.type);
        return types;
    };
    for (const rbhost::Method &m : rbhost::GlobalMethods()) add(m.declaration, m.routine, params(m.parsed), m.parsed.result, {});
    for (const rbhost::ClassRecord &c : rbhost::Classes()) {
        Arg self;
        if (!stage.Of(c.name, &self)) {
            ADD_FAILURE() << "no object of class " << c.name;
            continue;
        }
        const Arg index{false, 0, 0};  // a property accessor's parameter
        for (const rbhost::Method &m : c.methods)
            add(c.name + "." + m.declaration, m.routine, params(m.parsed), m.parsed.result, {self});
        for (const rbhost::Property &p : c.properties) {
            add(c.name + "." + p.name + " (get)", p.getter, {}, p.type, {self, index});
            add(c.name + "." + p.name + " (set)", p.setter, {p.type}, "", {self, index});
        }
    }
    return routines;
}

void Drive(const Routine &r) {
    if (Lower(r.result) == "double") {
        Call<double>(r.address, r.args, 0);
        return;
    }
    Word result = Call<Word>(r.address, r.args, 0);
    if (IsObjectType(r.result) && result) rbhost::Release(reinterpret_cast<void *>(result));
}

std::set<std::string> ServicesCalled() {
    std::vector<std::string> names = rbhost::ServicesCalled();
    return std::set<std::string>(names.begin(), names.end());
}

// Lookups since `before`, by service.
std::map<std::string, int> LookupsSince(const std::map<std::string, int> &before) {
    std::map<std::string, int> since;
    for (const auto &item : rbhost::Lookups()) {
        auto it = before.find(item.first);
        int more = item.second - (it == before.end() ? 0 : it->second);
        if (more) since[item.first] = more;
    }
    return since;
}

class ServiceLookupsTest : public kt::HostTest {
protected:
    static void Run(const std::string &name) {
        if (!kt::IsBuilt(name)) GTEST_SKIP() << name << " is not built here";
        const bool movies = name == "KaprelMovie";
        if (movies) kt::QuickTime();
        rbhost::ClearLookups();
        rbhost::ClearCallLog();
        rbhost::LoadedLibrary library = rbhost::LoadPlugin(kt::LibraryPath(name));
        ASSERT_TRUE(library.ok()) << library.problem;
        kt::CountPlatformObjects();  // under Windows its imports are hooked from now on
        std::set<std::string> called = ServicesCalled();
        for (const auto &item : rbhost::Lookups())
            EXPECT_TRUE(called.count(item.first)) << "the load looked up " << item.first << " and never called it";
        {
            Stage stage(movies);
            std::vector<Routine> routines = RoutinesOf(stage);
            EXPECT_GT(routines.size(), 3u);
            for (const Routine &r : routines) {
                SCOPED_TRACE(r.name);
                std::map<std::string, int> before = rbhost::Lookups();
                rbhost::ClearCallLog();
                Drive(r);
                Drive(r);
                std::set<std::string> used = ServicesCalled();
                for (const auto &item : LookupsSince(before))
                    EXPECT_TRUE(used.count(item.first)) << "looked up " << item.first << " and never called it";
            }
        }
        for (const auto &item : rbhost::Lookups()) {
            if (!rbhost::Knows(item.first)) continue;  // one the host lacks is asked for again at every call
            EXPECT_EQ(item.second, 1) << name << " looked up " << item.first << " more than once";
        }
        rbhost::UnloadPlugin(library);
        rbhost::ClearRegistry();
    }
};

TEST_F(ServiceLookupsTest, KaprelText) { Run("KaprelText"); }
TEST_F(ServiceLookupsTest, KaprelSurface) { Run("KaprelSurface"); }
TEST_F(ServiceLookupsTest, KaprelMovie) { Run("KaprelMovie"); }

}  // namespace
