/*
 * Turns 1-based positions into pieces of a text. The character versions walk from the first byte,
 * because a trail byte can have the value of a lead byte or of ASCII; the byte versions need only
 * arithmetic.
 */
#include "text/sjis.h"

namespace text {

int32_t WalkCharacters(const unsigned char *bytes, int32_t length, int32_t offset, int32_t count) {
    while (count > 0 && offset < length) {
        // A lead byte with no trail byte after it counts as one character of one byte. In 82 A0
        // 41, two characters reach offset 3.
        bool pair = IsLeadByte(bytes[offset]) && offset + 1 < length && IsTrailByte(bytes[offset + 1]);
        offset += pair ? 2 : 1;
        --count;
    }
    return offset;
}

Piece MidPiece(const unsigned char *bytes, int32_t length, int32_t start) {
    if (length <= 0 || start <= 0) return {0, 0};
    // A start past the end stops at `length`, which leaves count 0.
    int32_t first = WalkCharacters(bytes, length, 0, start - 1);
    return {first, length - first};
}

Piece LenMidPiece(const unsigned char *bytes, int32_t length, int32_t start, int32_t characters) {
    if (length <= 0 || start <= 0 || characters <= 0) return {0, 0};
    int32_t first = WalkCharacters(bytes, length, 0, start - 1);
    int32_t end = WalkCharacters(bytes, length, first, characters);
    return {first, end - first};
}

Piece MidBPiece(int32_t length, int32_t start) {
    if (length <= 0 || start <= 0 || start > length) return {0, 0};
    return {start - 1, length - (start - 1)};
}

Piece LenMidBPiece(int32_t length, int32_t start, int32_t count) {
    if (length <= 0 || start <= 0 || start > length || count <= 0) return {0, 0};
    int32_t remaining = length - (start - 1);  // no overflow: 1 <= start <= length
    return {start - 1, count < remaining ? count : remaining};
}

}  // namespace text
