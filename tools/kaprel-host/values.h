// Values of a running program. Host objects (Pictures, MemoryBlocks,
// Movies, plug-in class instances, ...) are held by reference: the program
// owns one host reference per object it was given, dropped when the last
// value that holds it goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "tools/kaprel-host/types.h"

namespace lang {

// An object the host stand-ins made for the program itself may have more to
// let go of after the host object (a QuickTime movie behind a Movie), and may
// keep another alive until then (a player's movie).
class HostRef {
public:
    using Dropper = void (*)(void *what);
    explicit HostRef(void *object, Dropper dropper = nullptr, void *dropped = nullptr,
                     std::shared_ptr<HostRef> keep = {})
        : object_(object), dropper_(dropper), dropped_(dropped), keep_(std::move(keep)) {}
    // An object of the tool's own that no host counts (a TextEncoding).
    static std::shared_ptr<HostRef> Unhosted(const void *object);
    HostRef(const HostRef &) = delete;
    HostRef &operator=(const HostRef &) = delete;
    ~HostRef();
    void *get() const { return object_; }

private:
    void *object_;
    bool hosted_ = true;
    Dropper dropper_;
    void *dropped_;
    std::shared_ptr<HostRef> keep_;
};

struct TextEncoding;

struct Value {
    Type type;
    int32_t integer = 0;
    double number = 0;
    bool boolean = false;
    uint32_t color = 0;      // 0x00RRGGBB
    std::string text;        // a String's bytes
    // The encoding ConvertEncoding or DefineEncoding gave a String; none
    // (nullptr) for any other.
    const TextEncoding *encoding = nullptr;
    std::shared_ptr<HostRef> ref;

    void *object() const { return ref ? ref->get() : nullptr; }

    static Value Integer(int32_t v);
    static Value Double(double v);
    static Value Boolean(bool v);
    static Value Color(uint32_t v);
    static Value String(std::string bytes);
    static Value Nil();
    // Takes over one host reference (nil gives a Nil of that class).
    static Value Adopt(const std::string &cls, void *object);
    static Value Adopt(const std::string &cls, std::shared_ptr<HostRef> ref);
};

// The value a Dim gives: 0, 0.0, False, &c000000, "" or Nil.
Value DefaultOf(const Type &type);

// Converts for an assignment or an argument the types allow (see Assignable).
Value Convert(const Value &value, const Type &to);

// The most bytes a String holds: as many as an Integer (its LenB) counts.
constexpr size_t kMostStringBytes = 2147483647;
// Why a String of `bytes` bytes cannot be had: too long to count, or no
// memory for it.
std::string TooLongForAString(uint64_t bytes);
std::string NoMemoryForAString(uint64_t bytes);

// Whether a block of `bytes` can be had now. The tool is built without
// exceptions, so where a program may want more than there is, the memory is
// asked for (and given back) before the String or the picture is made.
bool RoomFor(uint64_t bytes);

// Double to Integer: toward zero, saturating out of range, NaN gives 0.
int32_t TruncateToInteger(double value);

// The text Print and & give: Integers in decimal, Doubles in the shortest
// form that reads back the same, True/False, Colors as &h00RRGGBB.
std::string TextOf(const Value &value);
std::string FormatDouble(double value);

// Reads a decimal number from the start of [begin, end) as the host's
// language does: beyond the Double range it is an infinity of its sign, as
// arithmetic gives, and below the smallest Double a zero. Gives where the
// number ends, `begin` when none starts there.
const char *ParseDouble(const char *begin, const char *end, double &value);

}  // namespace lang
