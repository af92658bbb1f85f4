// Routines called with their arguments as a 64-bit host may leave them. On
// x86-64 (Windows and System V alike) a 32-bit integer argument takes a
// whole register or stack slot, and the convention leaves the slot's upper
// half undefined: here it holds a pattern, so that a routine reading an
// Integer, a Boolean or an accessor's parameter wider than declared sees
// garbage. On 32-bit builds every argument goes as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace kt {

constexpr bool kWideSlots = sizeof(void *) == 8;

// The upper half given to the argument at `position`: two patterns in
// turn, one negative as a 64-bit number and one positive, so that a check
// of either bound at the wrong width goes wrong.
constexpr uint32_t UpperHalf(size_t position) { return position % 2 ? 0x5A5A5A5Au : 0xA5A5A5A5u; }

// Counts the calls made through slots: each call starts the patterns one
// further on, so that an argument sees both in turn.
inline size_t NextSlotCall() {
    static size_t calls;
    return calls++;
}

// A 32-bit value as its slot holds it.
inline uintptr_t InSlot(uint32_t value, size_t position) {
    if constexpr (kWideSlots) return static_cast<uintptr_t>(uint64_t{UpperHalf(position)} << 32 | value);
    return value;
}

template <typename T>
constexpr bool kNarrowInteger = std::is_integral_v<T> && sizeof(T) <= 4;

template <typename T>
using Slot = std::conditional_t<kWideSlots && kNarrowInteger<T>, uintptr_t, T>;

// Anything else is passed on as it is, by reference: a Double returned by
// value would come back through the x87 stack on 32-bit Windows, which
// makes a signalling NaN quiet.
template <typename T>
decltype(auto) ToSlot(const T &value, [[maybe_unused]] size_t position) {
    if constexpr (kWideSlots && kNarrowInteger<T>)
        return InSlot(static_cast<uint32_t>(value), position);
    else
        return (value);
}

template <typename R, typename... A, size_t... N>
R CallWithSlots(void *routine, std::index_sequence<N...>, A... args) {
    [[maybe_unused]] size_t call = NextSlotCall();
    return reinterpret_cast<R (*)(Slot<A>...)>(routine)(ToSlot(args, call + N)...);
}

// routine(args...) with the declared types A, each narrow integer passed in
// a slot with garbage above it.
template <typename R, typename... A>
R CallInSlots(void *routine, A... args) {
    return CallWithSlots<R, A...>(routine, std::index_sequence_for<A...>{}, args...);
}

}  // namespace kt
