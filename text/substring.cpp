// The four substring methods. Each reads the String's bytes directly,
// brackets the reading with REALLockString / REALUnlockString (nil included)
// and returns a new String built from the located bytes.
#include "text/substring.h"

#include "host/services.h"
#include "text/sjis.h"

namespace text {

namespace {

struct Text {
    const unsigned char *bytes;
    int32_t length;
};

// A nil String, or one without a buffer, reads as the empty text.
Text TextOf(REALstring source) {
    if (!source) return {nullptr, 0};
    const StringLayout *layout = reinterpret_cast<const StringLayout *>(source);
    if (!layout->buffer || layout->length <= 0) return {nullptr, 0};
    return {layout->buffer + 1, layout->length};
}

template <typename Locate>
REALstring Substring(REALstring source, Locate locate) {
    Text text = TextOf(source);
    host::REALLockString(source);
    Piece piece = text.length > 0 ? locate(text) : Piece{0, 0};
    host::REALUnlockString(source);
    if (piece.count <= 0) return host::REALBuildString(nullptr, 0);
    return host::REALBuildString(reinterpret_cast<const char *>(text.bytes + piece.start), piece.count);
}

}  // namespace

// kpl_Mid(Source, Start) -> the characters from Start on; "" for Start <= 0.
REALstring Mid(REALstring source, int32_t start) {
    return Substring(source, [&](Text t) { return MidPiece(t.bytes, t.length, start); });
}

// kpl_MidB(Source, Start) -> the bytes from Start on; "" outside 1..n.
REALstring MidB(REALstring source, int32_t start) {
    return Substring(source, [&](Text t) { return MidBPiece(t.length, start); });
}

// kpl_LenMid(Source, Start, Length) -> at most Length characters; "" for Length <= 0.
REALstring LenMid(REALstring source, int32_t start, int32_t length) {
    return Substring(source, [&](Text t) { return LenMidPiece(t.bytes, t.length, start, length); });
}

// kpl_LenMidB(Source, Start, Length) -> at most Length bytes; "" for Length <= 0.
REALstring LenMidB(REALstring source, int32_t start, int32_t length) {
    return Substring(source, [&](Text t) { return LenMidBPiece(t.length, start, length); });
}

}  // namespace text
