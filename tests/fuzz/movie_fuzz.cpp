// KaprelMovie under arbitrary movies, track numbers, times, rates, volumes
// and flags: every registered member of Movie, MoviePlayer and FolderItem,
// properties included, and the global method, is called with arguments
// decoded by its declared types, on stand-in movies of any shape, on hosts
// objects without QuickTime objects behind them and on nil. McDoAction gets
// every action the library knows, and now and then any code, with blocks of
// every size from 0 up. After every call: it returned, every movie,
// controller and picture it obtained is gone, only its result survives.
//
// Native only (x86-64): integer-class arguments travel in their registers
// and Doubles in theirs whatever their order, so one call form per count
// serves every declaration.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/quicktime/standin_control.h"
#include "platform/rbhost/quicktime_counts.h"
#include "platform/win32/win32.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/argument_slots.h"
#include "tests/support/movie_declarations.h"

namespace {

const QTStandInControl *control = nullptr;

void LoadQuickTime() {
    if (control) return;
    HMODULE module = LoadLibraryA((rbhost::ProgramFolder() + "QuickTime.qts").c_str());
    control = rbhost::QuickTimeControlOf(module);
    if (!control) fuzz::Fail("cannot load the stand-in QuickTime");
    rbhost::CountQuickTimeObjects(control);
}

// A member to call: a method, or a property's getter or setter.
struct Member {
    std::string what;
    std::string className;  // "" for a global method
    void *routine;
    std::vector<std::string> parameters;  // declared types, the object not included
    std::string result;                   // declared type, "" for none
};

std::vector<Member> &Members() {
    static std::vector<Member> members;
    if (!members.empty()) return members;
    for (const char *className : {"Movie", "MoviePlayer", "FolderItem"}) {
        const rbhost::ClassRecord *c = rbhost::FindClass(className, true);
        if (!c) continue;
        for (const rbhost::Method &m : c->methods) {
            Member member{m.declaration, className, m.routine, {}, m.parsed.result};
            for (const rbhost::Parameter &p : m.parsed.parameters) member.parameters.push_back(p.type);
            members.push_back(member);
        }
        for (const rbhost::Property &p : c->properties) {
            members.push_back({p.name + " (get)", className, p.getter, {"Integer"}, p.type});
            if (p.setter) members.push_back({p.name + " (set)", className, p.setter, {"Integer", p.type}, ""});
        }
    }
    for (const rbhost::Method &m : rbhost::GlobalMethods()) members.push_back({m.declaration, "", m.routine, {}, m.parsed.result});
    return members;
}

bool Is(const std::string &type, const char *name) { return strcasecmp(type.c_str(), name) == 0; }

// Times in seconds, track numbers, volumes: edges mostly, sometimes anything.
QTMovie BuildMovie(fuzz::Input &in) {
    TimeScale scales[] = {1, 600, 1000, 30, 44100, 2147483647};
    QTRect box = {0, 0, static_cast<int16_t>(in.Byte() % 9), static_cast<int16_t>(in.Byte() % 9)};
    QTMovie movie = control->NewMovie(scales[in.Byte() % 6], box);
    int tracks = in.Byte() % 4;
    for (int i = 0; i < tracks; ++i) {
        QTStandInTrackSpec spec = {};
        uint8_t kind = in.Byte();
        spec.mediaType = kind & 1 ? kQTSoundMediaType : kQTVideoMediaType;
        if ((kind & 6) == 6) spec.mediaType = 0;
        spec.mediaScale = scales[in.Byte() % 6];
        spec.mediaDuration = in.Byte() * (1 + in.Byte() % 50);
        spec.frameDuration = spec.mediaType == kQTVideoMediaType ? 1 + in.Byte() % 20 : 0;
        spec.firstTag = in.Byte();
        spec.noHandler = (kind & 8) != 0;
        control->AddTrack(movie, &spec);
    }
    return movie;
}

std::string TempFolder() {
    static std::string folder;
    if (folder.empty()) {
        char name[] = "/tmp/kaprel-movie-fuzz-XXXXXX";
        if (!mkdtemp(name)) fuzz::Fail("no temporary folder");
        folder = name;
    }
    return folder;
}

void *FolderItem(fuzz::Input &in) {
    switch (in.Byte() % 5) {
        case 0: return nullptr;
        case 1: return rbhost::NewFolderItem("");
        case 2: return rbhost::NewFolderItem(TempFolder() + "/" + std::string(300, 'm') + ".mov");
        case 3: return rbhost::NewFolderItem(TempFolder() + "/missing/a.mov");
        default: return rbhost::NewFolderItem(TempFolder() + "/movie" + std::to_string(in.Byte() % 3) + ".mov");
    }
}

typedef intptr_t I;

intptr_t CallInts(void *r, const I *a, int n) {
    switch (n) {
        case 0: return reinterpret_cast<I (*)()>(r)();
        case 1: return reinterpret_cast<I (*)(I)>(r)(a[0]);
        case 2: return reinterpret_cast<I (*)(I, I)>(r)(a[0], a[1]);
        case 3: return reinterpret_cast<I (*)(I, I, I)>(r)(a[0], a[1], a[2]);
        case 4: return reinterpret_cast<I (*)(I, I, I, I)>(r)(a[0], a[1], a[2], a[3]);
        case 5: return reinterpret_cast<I (*)(I, I, I, I, I)>(r)(a[0], a[1], a[2], a[3], a[4]);
    }
    fuzz::Fail("no call form for that many arguments");
}

template <typename R>
R Call(void *r, const std::vector<I> &ints, const std::vector<double> &doubles) {
    const I *a = ints.data();
    const double *d = doubles.data();
    size_t n = ints.size(), k = doubles.size();
    if (k == 0) {
        if constexpr (std::is_same<R, double>::value) {
            switch (n) {
                case 1: return reinterpret_cast<double (*)(I)>(r)(a[0]);
                case 2: return reinterpret_cast<double (*)(I, I)>(r)(a[0], a[1]);
            }
            fuzz::Fail("no Double call form");
        } else {
            return static_cast<R>(CallInts(r, a, static_cast<int>(n)));
        }
    }
    if (n == 1 && k == 1) return static_cast<R>(reinterpret_cast<R (*)(I, double)>(r)(a[0], d[0]));
    if (n == 1 && k == 2) return static_cast<R>(reinterpret_cast<R (*)(I, double, double)>(r)(a[0], d[0], d[1]));
    if (n == 2 && k == 1) return static_cast<R>(reinterpret_cast<R (*)(I, I, double)>(r)(a[0], a[1], d[0]));
    fuzz::Fail("no call form for these arguments");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::LoadLibraryOnce("KaprelMovie");
    LoadQuickTime();
    rbhost::ResetForTest();
    control->Reset();
    fuzz::Input in(data, size);
    const std::vector<Member> &members = Members();
    if (members.empty()) return 0;
    const Member &member = members[in.Byte() % members.size()];

    // The fixtures: a movie and its controller, the host's objects over them.
    QTMovie movie = BuildMovie(in);
    QTMovieController controller = in.Byte() % 4 ? control->NewController(movie) : nullptr;
    if (controller && in.Byte() % 2) control->Set(controller, kQTFieldEditing, 1);
    uint8_t hostShape = in.Byte() % 4;  // 0 nil, 1 no QuickTime object behind it, else a real one
    void *object = nullptr;
    if (member.className == "Movie" && hostShape) object = rbhost::NewMovie(hostShape == 1 ? nullptr : movie);
    if (member.className == "MoviePlayer" && hostShape) object = rbhost::NewMoviePlayer(hostShape == 1 ? nullptr : controller);
    if (member.className == "FolderItem") object = FolderItem(in);
    std::vector<void *> owned = {object};

    std::vector<I> ints;
    if (!member.className.empty()) ints.push_back(reinterpret_cast<I>(object));
    const bool enterMovies = member.what == mv::kEnterMovies;
    const int32_t enterMoviesAnswer = enterMovies ? in.Raw32() : 1;
    rbhost::SetEnterMoviesAnswer(enterMoviesAnswer);
    std::vector<double> doubles;
    for (const std::string &type : member.parameters) {
        if (Is(type, "Double")) {
            doubles.push_back(in.Double());
        } else if (Is(type, "Integer") || Is(type, "Boolean")) {
            ints.push_back(static_cast<I>(kt::InSlot(static_cast<uint32_t>(in.Integer(1)), kt::NextSlotCall())));
        } else if (Is(type, "MemoryBlock")) {
            // An action's parameter of any size up to past the largest
            // (a time record), or nil.
            void *block = in.Byte() % 8 ? rbhost::NewMemoryBlock(std::string(in.Byte() % 33, '\xAA')) : nullptr;
            owned.push_back(block);
            ints.push_back(reinterpret_cast<I>(block));
        } else if (Is(type, "Movie")) {
            void *m = in.Byte() % 4 ? rbhost::NewMovie(in.Byte() % 2 ? movie : nullptr) : nullptr;
            owned.push_back(m);
            ints.push_back(reinterpret_cast<I>(m));
        } else {
            fuzz::Fail("a parameter type the fuzz program does not know", type);
        }
    }
    // The actions the library knows mostly; other codes, which the stand-in
    // controller ignores, now and then.
    if (member.what.find("McDoAction") == 0 && (in.Byte() & 7) != 0) {
        static const I kActions[] = {12, 14, 15, 18, 21, 22, 23, 24, 25, 29, 30, 32, 33, 34, 35};
        I action = kActions[static_cast<size_t>(ints[1] & 0x7FFF) % (sizeof kActions / sizeof kActions[0])];
        ints[1] = static_cast<I>(kt::InSlot(static_cast<uint32_t>(action), kt::NextSlotCall()));
    }

    rbhost::Snapshot before = rbhost::TakeSnapshot();
    void *result = nullptr;
    if (Is(member.result, "Double")) {
        Call<double>(member.routine, ints, doubles);
    } else {
        intptr_t r = Call<intptr_t>(member.routine, ints, doubles);
        if (Is(member.result, "Picture") || Is(member.result, "String")) result = reinterpret_cast<void *>(r);
        if (enterMovies && static_cast<int32_t>(r) != (enterMoviesAnswer & 0xFF))
            fuzz::Fail("not the low byte of the host's answer", member.what);
    }
    if (result) {
        bool picture = Is(member.result, "Picture");
        if (!rbhost::IsLiveObject(result, picture ? rbhost::Kind::Picture : rbhost::Kind::String))
            fuzz::Fail("not a live result", member.what);
        if (!picture) {
            size_t n = rbhost::StringBytes(result).size();
            if (n != 0 && n != 4) fuzz::Fail("a media type that is not four characters", member.what);
        }
    }
    rbhost::Release(result);
    fuzz::ExpectSame(before, member.what.c_str());

    for (void *o : owned) rbhost::Release(o);
    control->Reset();  // the fixtures' movie and controller
    return 0;
}
