// surface_timing [--repeat N] [SIDE...]: times the floors (D, B1, B2, A1, A1w,
// A2, H and the blend rows) and every KaprelSurface method on side × side
// pictures (512, 2048 and 4096 by default), in one run, and prints one
// table: the least time of N repetitions (7 up to 512, 5 up to 2048, 3
// above), beside each method its goal computed from the floors of the same
// side and the time as a ratio to it, and where the platform counts them the
// most global memory and bitmap bytes a call had in use. It times; it judges
// nothing. It fails only when a call or a floor gave nil where it should give
// an object, or left something behind.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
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

// What one row measured at one side.
struct Measured {
    std::string name;
    timing::Goal goal;
    timing::Figure figure;
};

// The rows of one side, floors then methods, and its floors.
struct Column {
    timing::Floors floors;
    std::vector<Measured> rows;
};

// One cell group per side: ms, the goal's ms and the ratio to it (empty for
// a floor), and the memory where it is counted.
std::string Cells(const timing::Figure &f, const timing::Goal &goal, const timing::Floors &floors) {
    char text[128];
    if (goal.of) {
        double ms = goal.of(floors);
        std::snprintf(text, sizeof text, " %.3f | %.3f | %.2f |", f.ms, ms, ms > 0 ? f.ms / ms : 0.0);
    } else {
        std::snprintf(text, sizeof text, " %.3f | | |", f.ms);
    }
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

// Measures the rows into the column, the floors into its floors; false
// where a row gave nil where it should give an object.
bool MeasureRows(const std::vector<timing::Row> &rows, int repetitions, int32_t side, Column &column) {
    bool gave = true;
    for (const timing::Row &row : rows) {
        column.rows.push_back({row.name, row.goal, timing::Measure(row, repetitions)});
        if (row.floor) column.floors.*row.floor = column.rows.back().figure.ms;
        if (column.rows.back().figure.gaveNil) {
            std::fprintf(stderr, "%s gave nil at %d × %d\n", row.name.c_str(), side, side);
            gave = false;
        }
    }
    return gave;
}

// One table: a row per call, its goal, a group of cells per side.
void PrintTable(const Options &options, const std::vector<Column> &columns) {
    const std::vector<Measured> &rows = columns[0].rows;
    bool counted = rows[0].figure.togetherBytes >= 0;
#ifdef _WIN32
    const char *platform = "KaprelSurface.dll on Windows' GDI";
#else
    const char *platform = "KaprelSurface.so on the project's Win32";
#endif
    std::printf("%s, least time of repetitions (", platform);
    for (size_t i = 0; i < options.sides.size(); ++i)
        std::printf("%s%d at %d²", i ? ", " : "", Repetitions(options, options.sides[i]), options.sides[i]);
    std::printf(")\n× goal: the time as a ratio to the goal, from the floors of the same side\n");
    if (counted) std::printf("MB: the most global memory / bitmap bytes / both in use at once during the call\n");
    std::printf("\n| call | goal |");
    for (int32_t side : options.sides) std::printf(" %d² ms | goal ms | × goal |%s", side, counted ? " MB |" : "");
    std::printf("\n|---|---|");
    for (size_t i = 0; i < options.sides.size(); ++i) std::printf("---|---|---|%s", counted ? "---|" : "");
    std::printf("\n");
    for (size_t r = 0; r < rows.size(); ++r) {
        std::printf("| %s | %s |", rows[r].name.c_str(), rows[r].goal.text ? rows[r].goal.text : "");
        for (const Column &column : columns)
            std::printf("%s", Cells(column.rows[r].figure, rows[r].goal, column.floors).c_str());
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
    std::vector<Column> columns;
    bool gave = true;
    for (int32_t side : options.sides) {
        timing::Subjects subjects = timing::MakeSubjects(side);
        int repetitions = Repetitions(options, side);
        Column column;
        // The floors' buffers are freed before the methods run.
        gave = MeasureRows(timing::FloorRows(subjects), repetitions, side, column) && gave;
        gave = MeasureRows(timing::MethodRows(subjects), repetitions, side, column) && gave;
        columns.push_back(std::move(column));
        timing::ReleaseSubjects(subjects);
    }

    PrintTable(options, columns);

    std::string left = before.Difference(rbhost::TakeSnapshot());
    if (!left.empty()) std::fprintf(stderr, "left behind: %s\n", left.c_str());
    return !gave || !left.empty() ? 1 : 0;
}
