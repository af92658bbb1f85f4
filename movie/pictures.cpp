/*
 * Turns a PICT into a DIB and that into a host Picture, releasing each handle the next step does
 * not keep.
 */
#include "movie/pictures.h"

#include "host/services.h"
#include "movie/quicktime.h"

namespace movie {

REALpicture PictureFromPICT(QTPicHandle picture) {
    if (!picture) return nullptr;
    HGLOBAL dib = qt::GetDIBFromPICT(picture);
    qt::KillPicture(picture);
    if (!dib) return nullptr;
    REALpicture result = host::REALBuildPictureFromDIB(dib, 1);  // with 1 the host takes the DIB
    if (!result) GlobalFree(dib);
    return result;
}

}  // namespace movie
