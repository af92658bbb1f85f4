// DblPoint: two Doubles, h then v, in the class data that the host keeps at
// the instance's address plus the offset it writes into the class record
// when the class is registered.
#include <cstring>

#include "surface/routines/routines.h"

namespace surface {

namespace {

ClassDefinition &Record();

// The offset is taken afresh at every access and need not leave the data
// aligned, hence memcpy.
unsigned char *DataOf(REALobject point) {
    return reinterpret_cast<unsigned char *>(point) + Record().dataOffset;
}

double Load(REALobject point, size_t at) {
    double value;
    std::memcpy(&value, DataOf(point) + at, sizeof value);
    return value;
}

void Store(REALobject point, size_t at, double value) { std::memcpy(DataOf(point) + at, &value, sizeof value); }

// Byte offsets into the class data: with 8-byte doubles, h fills bytes 0 to 7 and v bytes 8 to 15.
constexpr size_t kH = 0, kV = sizeof(double);

// point.h, point.h = value, point.v, point.v = value; nil reads 0 and takes nothing.
double H(REALobject point, int32_t) { return point ? Load(point, kH) : 0.0; }
void SetH(REALobject point, int32_t, double value) {
    if (point) Store(point, kH, value);
}
double V(REALobject point, int32_t) { return point ? Load(point, kV) : 0.0; }
void SetV(REALobject point, int32_t, double value) {
    if (point) Store(point, kV, value);
}

PropertyDefinition properties[] = {
    KAPREL_PROPERTY("h", "Double", H, SetH),
    KAPREL_PROPERTY("v", "Double", V, SetV),
};

// Written by the host at registration: the class-data offset.
ClassDefinition record = {
    kClassDefinitionVersion, "DblPoint", 0, 16, 0, {0, 0}, properties, KAPREL_COUNT(properties), nullptr, 0, {},
};

ClassDefinition &Record() { return record; }

}  // namespace

ClassDefinition *DblPointClass() { return &record; }

// On false *out is left untouched; unlike the getters' 0.0, the result tells nil from a point at
// zero.
bool ReadPoint(REALobject point, Point *out) {
    if (!point) return false;
    out->h = Load(point, kH);
    out->v = Load(point, kV);
    return true;
}

}  // namespace surface
