/*
 * Reads and writes the two coordinates of a host point object in place; Load and Store make no nil
 * check, so each function that calls them tests the point first.
 */
#include "surface/routines/routines.h"

#include <cstring>

namespace surface {

namespace {

// The offset is taken afresh at every access and need not leave the data
// aligned, hence memcpy.
unsigned char *DataOf(REALobject point) {
    return reinterpret_cast<unsigned char *>(point) + dblPointClass.dataOffset;
}

double Load(REALobject point, size_t at) {
    double value;
    std::memcpy(&value, DataOf(point) + at, sizeof value);
    return value;
}

void Store(REALobject point, size_t at, double value) { std::memcpy(DataOf(point) + at, &value, sizeof value); }

// Byte offsets into the class data: with 8-byte doubles, h fills bytes 0 to 7 and v bytes 8 to 15.
constexpr size_t kH = 0, kV = sizeof(double);

}  // namespace

double DblPointH(REALobject point, int32_t) { return point ? Load(point, kH) : 0.0; }
void SetDblPointH(REALobject point, int32_t, double value) {
    if (point) Store(point, kH, value);
}
double DblPointV(REALobject point, int32_t) { return point ? Load(point, kV) : 0.0; }
void SetDblPointV(REALobject point, int32_t, double value) {
    if (point) Store(point, kV, value);
}

// On false *out is left untouched; unlike the getters' 0.0, the result tells nil from a point at
// zero.
bool ReadPoint(REALobject point, Point *out) {
    if (!point) return false;
    out->h = Load(point, kH);
    out->v = Load(point, kV);
    return true;
}

}  // namespace surface
