// Every KaprelSurface method, called as a program calls it on a photograph.
#include "bench/declarations.h"
#include "bench/subjects.h"
#include "bench/timing.h"

namespace timing {

namespace {

volatile int32_t lastColour;  // kpl_GetPixel's result, kept so the call is made

void ReleaseObject(void *object) { bench::Release(object); }

Row Method(const std::string &name, std::function<void *()> call) {
    return Row{name, std::move(call), &ReleaseObject, {}, true};
}

}  // namespace

std::vector<Row> MethodRows(const Subjects &s) {
    void *getPixel = bench::Member(bench::kGetPixel), *getPlaneBlock = bench::Member(bench::kGetPlaneMemoryBlock);
    void *getPlanePicture = bench::Member(bench::kGetPlanePicture),
         *changeOrder = bench::Member(bench::kChangeRGBOrder);
    void *toBGR = bench::Member(bench::kChangeRGBtoBGR), *mergePictures = bench::Global(bench::kMergePlanePicture);
    void *mergeBlocks = bench::Global(bench::kMergePlaneMemoryBlock);
    void *distribution = bench::Member(bench::kGetIntensityDistribution),
         *drawOpacity = bench::Member(bench::kDrawOpacity);
    void *drawMaskOpacity = bench::Member(bench::kDrawMaskOpacity), *drawMask = bench::Member(bench::kDrawMask);
    void *getPicture = bench::Member(bench::kGetPicture), *linePicture = bench::Member(bench::kGetLinePicture);
    void *lineBlock = bench::Member(bench::kGetLineMemoryBlock);
    void *p = s.picture;
    std::vector<Row> rows = {
        {"kpl_GetPixel(1.5, 2.5)",
         [=] {
             lastColour = bench::Call<int32_t>(getPixel, p, 1.5, 2.5);
             return static_cast<void *>(nullptr);
         },
         nullptr,
         {},
         false},
        Method("kpl_GetPlaneMemoryBlock(1)", [=] { return bench::Call<void *>(getPlaneBlock, p, 1); }),
        Method("kpl_GetPlanePicture(1, True)", [=] { return bench::Call<void *>(getPlanePicture, p, 1, 1); }),
        Method("kpl_ChangeRGBOrder(2, 0, 1)", [=] { return bench::Call<void *>(changeOrder, p, 2, 0, 1); }),
        Method("kpl_ChangeRGBtoBGR", [=] { return bench::Call<void *>(toBGR, p); }),
        Method("kpl_MergePlanePicture(p, p, p)", [=] { return bench::Call<void *>(mergePictures, p, p, p); }),
        Method("kpl_MergePlanePicture(r, g, b): three pictures",
               [=] { return bench::Call<void *>(mergePictures, p, s.green, s.blue); }),
        Method("kpl_MergePlaneMemoryBlock",
               [=] { return bench::Call<void *>(mergeBlocks, s.side, s.side, s.redBlock, s.greenBlock, s.blueBlock); }),
        Method("kpl_GetIntensityDistribution(0, Area)",
               [=] { return bench::Call<void *>(distribution, p, 0, s.area); }),
        Method("kpl_DrawPicture(Source, 0.5)", [=] { return bench::Call<void *>(drawOpacity, p, s.source, 0.5); }),
        Method("kpl_DrawPicture(Source, Mask, 0.5)",
               [=] { return bench::Call<void *>(drawMaskOpacity, p, s.source, s.mask, 0.5); }),
        Method("kpl_DrawPicture(Source, Mask)", [=] { return bench::Call<void *>(drawMask, p, s.source, s.mask); }),
        Method("kpl_GetPicture of a 16 × 16 region, Scale 1",
               [=] { return bench::Call<void *>(getPicture, p, s.regionLeftTop, s.regionSize, 1.0); }),
        Method("kpl_GetPicture of the whole picture, Scale 1",
               [=] { return bench::Call<void *>(getPicture, p, s.wholeLeftTop, s.wholeSize, 1.0); }),
        Method("kpl_GetLinePicture along 20 pixels",
               [=] { return bench::Call<void *>(linePicture, p, s.lineFrom, s.lineTo, 1.0); }),
        Method("kpl_GetLineMemoryBlock(1) along 20 pixels",
               [=] { return bench::Call<void *>(lineBlock, p, 1, s.lineFrom, s.lineTo, 1.0); }),
    };
    return rows;
}

}  // namespace timing
