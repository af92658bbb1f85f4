// KaprelSurface's interface. Its classes and methods join the host here, in
// the order they are declared to it.
#include "host/plugin_entry.h"
#include "host/records.h"
#include "host/services.h"
#include "surface/routines/routines.h"

const int32_t host::kPluginInterfaceVersion = 5;

namespace {

// Each entry pairs a C++ function with the declaration the host sees. The picture itself is the
// function's first parameter and is absent from the declaration, so Plane and Area come second and
// third in GetIntensityDistribution. The three kpl_DrawPicture forms share a name and differ in
// their parameters, each with its own function.
MethodDefinition pictureMethods[] = {
    KAPREL_METHOD(surface::GetPixel, "kpl_GetPixel( X As Double, Y As Double ) as Color"),
    KAPREL_METHOD(surface::GetLineMemoryBlock,
                  "kpl_GetLineMemoryBlock( Plane As Integer, Pt1 As DblPoint, Pt2 As DblPoint, Scale As Double ) as MemoryBlock"),
    KAPREL_METHOD(surface::GetLinePicture, "kpl_GetLinePicture( Pt1 As DblPoint, Pt2 As DblPoint, Scale As Double ) as Picture"),
    KAPREL_METHOD(surface::GetPicture,
                  "kpl_GetPicture( LeftTop As DblPoint, WidthHeight As DblPoint, Scale As Double ) as Picture"),
    KAPREL_METHOD(surface::GetIntensityDistribution,
                  "kpl_GetIntensityDistribution( Plane As Integer, Area As Picture ) as MemoryBlock"),
    KAPREL_METHOD(surface::GetPlaneMemoryBlock, "kpl_GetPlaneMemoryBlock( Plane As Integer ) as MemoryBlock"),
    KAPREL_METHOD(surface::GetPlanePicture, "kpl_GetPlanePicture( Plane As Integer, BW As Boolean ) as Picture"),
    KAPREL_METHOD(surface::ChangeRGBtoBGR, "kpl_ChangeRGBtoBGR As Picture"),
    KAPREL_METHOD(surface::ChangeRGBOrder, "kpl_ChangeRGBOrder( r As Integer, g As Integer, b As Integer ) As Picture"),
    KAPREL_METHOD(surface::DrawPictureMaskOpacity,
                  "kpl_DrawPicture( Source As Picture, Mask As Picture, Opacity As Double ) as Picture"),
    KAPREL_METHOD(surface::DrawPictureMask, "kpl_DrawPicture( Source As Picture, Mask As Picture ) as Picture"),
    KAPREL_METHOD(surface::DrawPictureOpacity, "kpl_DrawPicture( Source As Picture, Opacity As Double ) as Picture"),
};

// The record refers to pictureMethods instead of holding the entries, so both have static storage.
ClassDefinition pictureExtension = {
    kClassDefinitionVersion, "Picture", 0, 0, 0, {0, 0}, nullptr, 0, pictureMethods, KAPREL_COUNT(pictureMethods), {},
};

// These build a picture from separate planes and so are called on no instance; they stand outside
// the class record.
MethodDefinition globalMethods[] = {
    KAPREL_METHOD(surface::MergePlaneMemoryBlock,
                  "kpl_MergePlaneMemoryBlock( w As Integer, h As Integer, r As MemoryBlock, g As MemoryBlock, b As MemoryBlock ) as Picture"),
    KAPREL_METHOD(surface::MergePlanePicture, "kpl_MergePlanePicture( r As Picture, g As Picture, b As Picture ) as Picture"),
};

}  // namespace

// DblPoint is registered first, as declarations in the Picture extension name it as a parameter
// type.
void host::PluginEntry() {
    host::PluginRegisterClass(surface::DblPointClass());
    host::PluginRegisterClassExtension(&pictureExtension);
    // Taken by reference, so the host gets the address of the lasting table entry and not of a
    // loop copy.
    for (MethodDefinition &method : globalMethods) host::PluginRegisterMethod(&method);
}
