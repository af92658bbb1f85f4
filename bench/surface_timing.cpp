// surface_timing [--repeat N] [SIDE...]: times every KaprelSurface method
// and the floors F, G and H on side × side pictures (512, 2048 and 4096 by
// default), in one run, and prints one table: the least time of N
// repetitions (7 up to 512, 5 up to 2048, 3 above), each as a ratio to F,
// and where the platform counts them the most global memory and bitmap
// bytes a call had in use. It times; it judges nothing. It fails only when
// a call gave nil where it should give an object, or left something behind.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "platform/rbhost/rbhost.h"

namespace {

struct Options {
    int repeat = 0;  // 0: by side
    std::vector<int32_t> sides;
};

bool ReadOptions(int argc, char **argv, Options &o) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) {
            o.repeat = std::atoi(argv[++i]);
            if (o.repeat < 1) return false;
            continue;
        }
        int side = std::atoi(argv[i]);
        if (side < timing::kSmallestSide || side > 32767) return false;
        o.sides.push_back(side);
    }
    if (o.sides.empty()) o.sides = {512, 2048, 4096};
    return true;
}

int Repetitions(const Options &o, int32_t side) {
    if (o.repeat > 0) return o.repeat;
    return side <= 512 ? 7 : side <= 2048 ? 5 : 3;
}

std::string Megabytes(int64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

// One cell group per side: ms, × F, and the memory where it is counted.
std::string Cells(const timing::Figure &f, double floorF) {
    char text[96];
    std::snprintf(text, sizeof text, " %.3f | %.3f |", f.ms, floorF > 0 ? f.ms / floorF : 0.0);
    std::string cells = text;
    if (f.togetherBytes >= 0)
        cells += " " + Megabytes(f.globalBytes) + " / " + Megabytes(f.bitmapBytes) + " / " +
                 Megabytes(f.togetherBytes) + " |";
    return cells;
}

// GDI and the library set themselves up on first use: not part of any call.
void WarmUp() {
    timing::Subjects subjects = timing::MakeSubjects(timing::kSmallestSide);
    for (const std::vector<timing::Row> &rows : {timing::FloorRows(subjects), timing::MethodRows(subjects)})
        for (const timing::Row &row : rows) timing::Measure(row, 1);
    timing::ReleaseSubjects(subjects);
}

// One table: a row per call, a group of cells per side.
void PrintTable(const Options &options, const std::vector<std::string> &names,
                const std::vector<std::vector<timing::Figure>> &figures) {
    bool counted = figures[0][0].togetherBytes >= 0;
#ifdef _WIN32
    const char *platform = "KaprelSurface.dll on Windows' GDI";
#else
    const char *platform = "KaprelSurface.so on the project's Win32";
#endif
    std::printf("%s, least time of repetitions (", platform);
    for (size_t i = 0; i < options.sides.size(); ++i)
        std::printf("%s%d at %d²", i ? ", " : "", Repetitions(options, options.sides[i]), options.sides[i]);
    std::printf(")%s\n", timing::FloorsUseDIBSections() ? "" : "; F and G without DIB sections");
    if (counted) std::printf("MB: the most global memory / bitmap bytes / both in use at once during the call\n");
    std::printf("\n| call |");
    for (int32_t side : options.sides) std::printf(" %d² ms | × F |%s", side, counted ? " MB |" : "");
    std::printf("\n|---|");
    for (size_t i = 0; i < options.sides.size(); ++i) std::printf("---|---|%s", counted ? "---|" : "");
    std::printf("\n");
    for (size_t r = 0; r < names.size(); ++r) {
        std::printf("| %s |", names[r].c_str());
        for (const std::vector<timing::Figure> &column : figures)
            std::printf("%s", Cells(column[r], column[0].ms).c_str());
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char **argv) {
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: surface_timing [--repeat N] [SIDE...], each side from %d to 32767\n",
                     timing::kSmallestSide);
        return 2;
    }
    rbhost::Snapshot before = rbhost::TakeSnapshot();
    WarmUp();
    std::vector<std::string> names;
    std::vector<std::vector<timing::Figure>> figures;  // by side, then by row
    bool nil = false;
    for (int32_t side : options.sides) {
        timing::Subjects subjects = timing::MakeSubjects(side);
        std::vector<timing::Row> rows = timing::FloorRows(subjects);
        for (timing::Row &row : timing::MethodRows(subjects)) rows.push_back(std::move(row));
        std::vector<timing::Figure> column;
        for (const timing::Row &row : rows) {
            column.push_back(timing::Measure(row, Repetitions(options, side)));
            if (column.back().gaveNil) {
                std::fprintf(stderr, "%s gave nil at %d × %d\n", row.name.c_str(), side, side);
                nil = true;
            }
        }
        if (names.empty())
            for (const timing::Row &row : rows) names.push_back(row.name);
        figures.push_back(column);
        timing::ReleaseSubjects(subjects);
    }

    PrintTable(options, names, figures);

    std::string left = before.Difference(rbhost::TakeSnapshot());
    if (!left.empty()) std::fprintf(stderr, "left behind: %s\n", left.c_str());
    return nil || !left.empty() ? 1 : 0;
}
