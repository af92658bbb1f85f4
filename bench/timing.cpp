// The subjects of one side, and the measurement of one row: wall-clock time
// of each repetition, and natively the most global memory and bitmap bytes
// the row had in use beyond what was in use before it.
#include "bench/timing.h"

#include <algorithm>
#include <chrono>

#include "bench/subjects.h"
#include "platform/rbhost/rbhost.h"
#include "platform/win32/test_controls.h"

namespace timing {

Subjects MakeSubjects(int32_t side) {
    Subjects s;
    s.side = side;
    s.picture = bench::Picture(side, 1);
    s.green = bench::Picture(side, 2);
    s.blue = bench::Picture(side, 3);
    s.source = bench::Picture(side, 4);
    s.mask = bench::Picture(side, 5);
    s.area = bench::Picture(side, 6);
    s.redBlock = bench::Block(side);
    s.greenBlock = bench::Block(side);
    s.blueBlock = bench::Block(side);
    double middle = side / 2;
    s.regionLeftTop = bench::Point(middle - 8, middle - 8);
    s.regionSize = bench::Point(16, 16);
    s.wholeLeftTop = bench::Point(0, 0);
    s.wholeSize = bench::Point(side - 1, side - 1);
    s.lineFrom = bench::Point(side / 4, middle + 0.5);
    s.lineTo = bench::Point(side / 4 + 20, middle + 0.5);
    s.topLeft = bench::Point(0, 0);
    s.bottomRight = bench::Point(side - 1, side - 1);
    return s;
}

void ReleaseSubjects(Subjects &s) {
    for (void *object : {s.picture, s.green, s.blue, s.source, s.mask, s.area, s.redBlock, s.greenBlock, s.blueBlock,
                         s.regionLeftTop, s.regionSize, s.wholeLeftTop, s.wholeSize, s.lineFrom, s.lineTo, s.topLeft,
                         s.bottomRight})
        bench::Release(object);
    s = Subjects{};
}

Figure Measure(const Row &row, int repetitions) {
    Figure figure;
    for (int i = 0; i < repetitions; ++i) {
        if (row.setUp) row.setUp();
#ifndef _WIN32
        int64_t global = KaprelGlobalBytes(), bitmaps = KaprelBitmapBytes();
        KaprelResetPeakBytes();
#endif
        auto start = std::chrono::steady_clock::now();
        void *result = row.call();
        auto end = std::chrono::steady_clock::now();
#ifndef _WIN32
        figure.globalBytes = std::max(figure.globalBytes, KaprelPeakGlobalBytes() - global);
        figure.bitmapBytes = std::max(figure.bitmapBytes, KaprelPeakBitmapBytes() - bitmaps);
        figure.togetherBytes = std::max(figure.togetherBytes, KaprelPeakBytes() - global - bitmaps);
#endif
        if (!result && row.givesObject) figure.gaveNil = true;
        if (result && row.release) row.release(result);
        rbhost::ClearCallLog();  // the host logs every call; the log is not the host's memory
        double ms = std::chrono::duration<double, std::milli>(end - start).count();
        if (i == 0 || ms < figure.ms) figure.ms = ms;
    }
    return figure;
}

}  // namespace timing
