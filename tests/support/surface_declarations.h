// KaprelSurface's declarations, letter for letter, as the host's programmer
// writes them: one list for every test and fuzz program that calls them.
#pragma once

namespace st {

constexpr const char *kGetPixel = "kpl_GetPixel( X As Double, Y As Double ) as Color";
constexpr const char *kGetLineMemoryBlock =
    "kpl_GetLineMemoryBlock( Plane As Integer, Pt1 As DblPoint, Pt2 As DblPoint, Scale As Double ) as MemoryBlock";
constexpr const char *kGetLinePicture = "kpl_GetLinePicture( Pt1 As DblPoint, Pt2 As DblPoint, Scale As Double ) as Picture";
constexpr const char *kGetPicture =
    "kpl_GetPicture( LeftTop As DblPoint, WidthHeight As DblPoint, Scale As Double ) as Picture";
constexpr const char *kGetIntensityDistribution =
    "kpl_GetIntensityDistribution( Plane As Integer, Area As Picture ) as MemoryBlock";
constexpr const char *kGetPlaneMemoryBlock = "kpl_GetPlaneMemoryBlock( Plane As Integer ) as MemoryBlock";
constexpr const char *kGetPlanePicture = "kpl_GetPlanePicture( Plane As Integer, BW As Boolean ) as Picture";
constexpr const char *kChangeRGBtoBGR = "kpl_ChangeRGBtoBGR As Picture";
constexpr const char *kChangeRGBOrder = "kpl_ChangeRGBOrder( r As Integer, g As Integer, b As Integer ) As Picture";
constexpr const char *kDrawPictureMaskOpacity =
    "kpl_DrawPicture( Source As Picture, Mask As Picture, Opacity As Double ) as Picture";
constexpr const char *kDrawPictureMask = "kpl_DrawPicture( Source As Picture, Mask As Picture ) as Picture";
constexpr const char *kDrawPictureOpacity = "kpl_DrawPicture( Source As Picture, Opacity As Double ) as Picture";
constexpr const char *kMergePlaneMemoryBlock =
    "kpl_MergePlaneMemoryBlock( w As Integer, h As Integer, r As MemoryBlock, g As MemoryBlock, b As MemoryBlock ) as Picture";
constexpr const char *kMergePlanePicture = "kpl_MergePlanePicture( r As Picture, g As Picture, b As Picture ) as Picture";

// The Picture extension's methods in the order of their records, then the
// global methods in theirs.
constexpr const char *kPictureMethods[] = {
    kGetPixel,
    kGetLineMemoryBlock,
    kGetLinePicture,
    kGetPicture,
    kGetIntensityDistribution,
    kGetPlaneMemoryBlock,
    kGetPlanePicture,
    kChangeRGBtoBGR,
    kChangeRGBOrder,
    kDrawPictureMaskOpacity,
    kDrawPictureMask,
    kDrawPictureOpacity,
};
constexpr const char *kGlobalMethods[] = {kMergePlaneMemoryBlock, kMergePlanePicture};

// DblPoint's two Double properties, in the order of their records.
constexpr const char *kPointH = "h";
constexpr const char *kPointV = "v";

}  // namespace st
