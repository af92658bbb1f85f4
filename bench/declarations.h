// KaprelSurface's declarations, letter for letter, as the benchmarks find
// its routines by them.
#pragma once

namespace bench {

// The second const gives each pointer internal linkage, so several .cpp files can include this
// header without clashing definitions.
const char *const kGetPixel = "kpl_GetPixel( X As Double, Y As Double ) as Color";
const char *const kGetPlaneMemoryBlock = "kpl_GetPlaneMemoryBlock( Plane As Integer ) as MemoryBlock";
const char *const kGetPlanePicture = "kpl_GetPlanePicture( Plane As Integer, BW As Boolean ) as Picture";
const char *const kChangeRGBOrder = "kpl_ChangeRGBOrder( r As Integer, g As Integer, b As Integer ) As Picture";
// It declares no parameters, so a call passes the receiver picture alone.
const char *const kChangeRGBtoBGR = "kpl_ChangeRGBtoBGR As Picture";
// This and the memory block merge are looked up with bench::Global; the other declarations go
// through bench::Member and take a receiver first.
const char *const kMergePlanePicture = "kpl_MergePlanePicture( r As Picture, g As Picture, b As Picture ) as Picture";
const char *const kMergePlaneMemoryBlock =
    "kpl_MergePlaneMemoryBlock( w As Integer, h As Integer, r As MemoryBlock, g As MemoryBlock, b As MemoryBlock ) as Picture";
const char *const kGetIntensityDistribution =
    "kpl_GetIntensityDistribution( Plane As Integer, Area As Picture ) as MemoryBlock";
// Three declarations share the name kpl_DrawPicture and differ just in their parameters, so the
// whole text is needed to pick one.
const char *const kDrawOpacity = "kpl_DrawPicture( Source As Picture, Opacity As Double ) as Picture";
const char *const kDrawMaskOpacity =
    "kpl_DrawPicture( Source As Picture, Mask As Picture, Opacity As Double ) as Picture";
const char *const kDrawMask = "kpl_DrawPicture( Source As Picture, Mask As Picture ) as Picture";
// Callers pass each DblPoint as an object pointer from bench::Point and Scale as a double.
const char *const kGetPicture = "kpl_GetPicture( LeftTop As DblPoint, WidthHeight As DblPoint, Scale As Double ) as Picture";
const char *const kGetLinePicture = "kpl_GetLinePicture( Pt1 As DblPoint, Pt2 As DblPoint, Scale As Double ) as Picture";
const char *const kGetLineMemoryBlock =
    "kpl_GetLineMemoryBlock( Plane As Integer, Pt1 As DblPoint, Pt2 As DblPoint, Scale As Double ) as MemoryBlock";

}  // namespace bench
