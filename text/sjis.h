// The Shift-JIS walk: one- and two-byte characters counted from the first
// byte, nothing validated. Pure functions over bytes.
#pragma once

#include <cstdint>

namespace text {

inline bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

inline bool IsTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Byte offset reached after walking `count` characters from `offset`; stops
// at `length` and never moves beyond it. A count of 0 or less walks nothing.
int32_t WalkCharacters(const unsigned char *bytes, int32_t length, int32_t offset, int32_t count);

// A located piece of the text: `start` bytes in, `count` bytes long.
struct Piece {
    int32_t start;
    int32_t count;
};

// The pieces of the four methods, by the positions they are given (1-based).
// An empty piece has count 0.
Piece MidPiece(const unsigned char *bytes, int32_t length, int32_t start);
Piece LenMidPiece(const unsigned char *bytes, int32_t length, int32_t start, int32_t characters);
Piece MidBPiece(int32_t length, int32_t start);
Piece LenMidBPiece(int32_t length, int32_t start, int32_t count);

}  // namespace text
