// Every KaprelSurface method, called as a program calls it on a photograph.
#include "bench/subjects.h"
#include "bench/timing.h"
#include "tests/support/surface_declarations.h"

namespace timing {

namespace {

volatile int32_t lastColour;  // kpl_GetPixel's result, kept so the call is made

void ReleaseObject(void *object) { bench::Release(object); }

// Builds a row that is compared with a goal. Its floor stays null, so the measured time is not
// stored among the floors, and givesObject stays true, so a nil result is reported as a failure.
Row Method(const std::string &name, Goal goal, std::function<void *()> call) {
    Row row;
    row.name = name;
    row.call = std::move(call);
    // Measure calls this after reading the end time, so freeing the result is not part of a
    // method's figure.
    row.release = &ReleaseObject;
    row.goal = goal;
    return row;
}

// The goals, each against the floors of its own run: a whole-picture call
// within a quarter of what it cannot avoid, a call that reads a few pixels
// within a small part of one whole drawing.
const Goal kPlaneBlock{"1.25 × (B1 + A1)", [](const Floors &f) { return 1.25 * (f.B1 + f.A1); }};
// The text is what the table prints and the function is what the ratio is computed from, so the
// two must change together. With B2 = 4, A2 = 1 and H = 3 ms the goal is 1.25 × 8 = 10 ms.
const Goal kOnePicture{"1.25 × (B2 + A2 + H)", [](const Floors &f) { return 1.25 * (f.B2 + f.A2 + f.H); }};
// Three different pictures have to be read but only one is built: with the same floors, 1.25 × (12
// + 1 + 3) = 20 ms.
const Goal kThreePictures{"1.25 × (3 B2 + A2 + H)",
                          [](const Floors &f) { return 1.25 * (3 * f.B2 + f.A2 + f.H); }};
// The planes arrive as memory blocks, so there is no term for reading a picture.
const Goal kBlocksPicture{"1.25 × (A2 + H)", [](const Floors &f) { return 1.25 * (f.A2 + f.H); }};
// One plane read for the picture and one for the area; the result has no term of its own.
const Goal kDistribution{"1.25 × 2 B1", [](const Floors &f) { return 1.25 * 2 * f.B1; }};
// The blend rows are added outside the factor, so the quarter of slack covers only the reads and
// the result. With B2 = 4, A2 = 1, H = 3 and blend rows of 2 ms the goal is 1.25 × 12 + 2 = 17 ms.
const Goal kBlend{"1.25 × (2 B2 + A2 + H) + the blend rows",
                  [](const Floors &f) { return 1.25 * (2 * f.B2 + f.A2 + f.H) + f.blendRows; }};
// The mask is a third picture to read, hence 3 B2.
const Goal kMaskedBlend{"1.25 × (3 B2 + A2 + H) + the masked blend rows",
                        [](const Floors &f) { return 1.25 * (3 * f.B2 + f.A2 + f.H) + f.maskedBlendRows; }};
// The half drawing on top is the allowance for resampling, also outside the factor.
const Goal kResampled{"1.25 × (B2 + A2 + H) + 0.5 D",
                      [](const Floors &f) { return 1.25 * (f.B2 + f.A2 + f.H) + 0.5 * f.D; }};
const Goal kLongLine{"0.1 D", [](const Floors &f) { return 0.1 * f.D; }};
// With D = 20 ms this allows 0.6 ms, so a call that draws the whole picture even once misses it by
// far.
const Goal kFewPixels{"0.03 D", [](const Floors &f) { return 0.03 * f.D; }};

}  // namespace

// The routines are looked up here, once, so no lookup falls inside a timing. The lambdas copy the
// pointers and the Subjects struct but not the objects behind them, so the rows must run before
// ReleaseSubjects.
std::vector<Row> MethodRows(const Subjects &s) {
    void *getPixel = bench::Member(st::kGetPixel), *getPlaneBlock = bench::Member(st::kGetPlaneMemoryBlock);
    void *getPlanePicture = bench::Member(st::kGetPlanePicture),
         *changeOrder = bench::Member(st::kChangeRGBOrder);
    // The merges are global methods: they take their inputs as plain arguments, with no receiver.
    void *toBGR = bench::Member(st::kChangeRGBtoBGR), *mergePictures = bench::Global(st::kMergePlanePicture);
    void *mergeBlocks = bench::Global(st::kMergePlaneMemoryBlock);
    void *distribution = bench::Member(st::kGetIntensityDistribution),
         *drawOpacity = bench::Member(st::kDrawPictureOpacity);
    void *drawMaskOpacity = bench::Member(st::kDrawPictureMaskOpacity), *drawMask = bench::Member(st::kDrawPictureMask);
    void *getPicture = bench::Member(st::kGetPicture), *linePicture = bench::Member(st::kGetLinePicture);
    void *lineBlock = bench::Member(st::kGetLineMemoryBlock);
    void *p = s.picture;
    Row pixel = Method("kpl_GetPixel(1.5, 2.5)", kFewPixels, [=] {
        lastColour = bench::Call<int32_t>(getPixel, p, 1.5, 2.5);
        // The result is a colour, not an object, so null is returned to keep Measure from
        // releasing it.
        return static_cast<void *>(nullptr);
    });
    // Without this the null above would count as a failed call and make the program exit with 1.
    // It has to be set before the row is copied into the list.
    pixel.givesObject = false;
    // The table matches rows between sides by index, so their number and order must not depend on
    // the side.
    std::vector<Row> rows = {
        pixel,
        Method("kpl_GetPlaneMemoryBlock(1)", kPlaneBlock, [=] { return bench::Call<void *>(getPlaneBlock, p, 1); }),
        Method("kpl_GetPlanePicture(1, True)", kOnePicture,
               [=] { return bench::Call<void *>(getPlanePicture, p, 1, 1); }),
        Method("kpl_ChangeRGBOrder(2, 0, 1)", kOnePicture,
               [=] { return bench::Call<void *>(changeOrder, p, 2, 0, 1); }),
        Method("kpl_ChangeRGBtoBGR", kOnePicture, [=] { return bench::Call<void *>(toBGR, p); }),
        Method("kpl_MergePlanePicture(p, p, p)", kOnePicture,
               [=] { return bench::Call<void *>(mergePictures, p, p, p); }),
        Method("kpl_MergePlanePicture(r, g, b): three pictures", kThreePictures,
               [=] { return bench::Call<void *>(mergePictures, p, s.green, s.blue); }),
        Method("kpl_MergePlaneMemoryBlock", kBlocksPicture,
               [=] {
                   return bench::Call<void *>(mergeBlocks, s.side, s.side, s.redBlock, s.greenBlock, s.blueBlock);
               }),
        Method("kpl_GetIntensityDistribution(0, Area)", kDistribution,
               [=] { return bench::Call<void *>(distribution, p, 0, s.area); }),
        Method("kpl_DrawPicture(Source, 0.5)", kBlend,
               [=] { return bench::Call<void *>(drawOpacity, p, s.source, 0.5); }),
        Method("kpl_DrawPicture(Source, Mask, 0.5)", kMaskedBlend,
               [=] { return bench::Call<void *>(drawMaskOpacity, p, s.source, s.mask, 0.5); }),
        Method("kpl_DrawPicture(Source, Mask)", kMaskedBlend,
               [=] { return bench::Call<void *>(drawMask, p, s.source, s.mask); }),
        Method("kpl_GetPicture of a 16 × 16 region, Scale 1", kFewPixels,
               [=] { return bench::Call<void *>(getPicture, p, s.regionLeftTop, s.regionSize, 1.0); }),
        Method("kpl_GetPicture of the whole picture, Scale 1", kResampled,
               [=] { return bench::Call<void *>(getPicture, p, s.wholeLeftTop, s.wholeSize, 1.0); }),
        Method("kpl_GetLinePicture along 20 pixels", kFewPixels,
               [=] { return bench::Call<void *>(linePicture, p, s.lineFrom, s.lineTo, 1.0); }),
        Method("kpl_GetLineMemoryBlock(1) along 20 pixels", kFewPixels,
               [=] { return bench::Call<void *>(lineBlock, p, 1, s.lineFrom, s.lineTo, 1.0); }),
        Method("kpl_GetLinePicture from corner to corner, Scale 1", kLongLine,
               [=] { return bench::Call<void *>(linePicture, p, s.topLeft, s.bottomRight, 1.0); }),
    };
    return rows;
}

}  // namespace timing
