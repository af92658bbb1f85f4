/*
 * Declares the substring methods, by characters or by bytes; positions count from 1.
 */
#pragma once

#include <cstdint>

#include "host/types.h"

namespace text {

REALstring Mid(REALstring source, int32_t start);
REALstring MidB(REALstring source, int32_t start);
REALstring LenMid(REALstring source, int32_t start, int32_t length);
REALstring LenMidB(REALstring source, int32_t start, int32_t length);

}  // namespace text
