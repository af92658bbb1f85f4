// What every benchmark drives: KaprelSurface loaded into the stand-in host,
// its routines found by declaration, and pictures, memory blocks and points
// of a given size.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

// The routine registered for a declaration of the Picture extension, or of
// the global methods; the program stops when there is none.
void *Member(const std::string &declaration);
void *Global(const std::string &declaration);

template <typename R, typename... A>
R Call(void *routine, A... args) {
    return reinterpret_cast<R (*)(A...)>(routine)(args...);
}

// A side × side picture of varied colours, owned by the stand-in host;
// `seed` varies them between pictures.
void *Picture(int32_t side, uint32_t seed = 0x12345678);
// A MemoryBlock of side × side bytes of varied values.
void *Block(int32_t side);
// A DblPoint holding (h, v).
void *Point(double h, double v);
void Release(void *object);

}  // namespace bench
