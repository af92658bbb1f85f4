// DblPoint: a point with two Doubles, h then v, in the class data that the
// host keeps at the instance's address plus the offset it entered into the
// class record. Any Double is kept as it is.
#pragma once

#include <cstdint>

#include "host/records.h"
#include "host/types.h"

namespace surface {

// The class record (registration.cpp); the host writes its data offset.
extern ClassDefinition dblPointClass;

// p.h, p.v: the stored Double. p.h = value, p.v = value: stores it, the other
// co-ordinate untouched. The parameter is not used.
double DblPointH(REALobject point, int32_t);
void SetDblPointH(REALobject point, int32_t, double value);
double DblPointV(REALobject point, int32_t);
void SetDblPointV(REALobject point, int32_t, double value);

struct Point {
    double h, v;
};

// The two Doubles of a point; false for nil, nothing read.
bool ReadPoint(REALobject point, Point *out);

}  // namespace surface
