/*
 * Makes, converts, prints and reads the values a running program works with. Each factory sets the
 * type and the field that belongs to it, and the rest keep their defaults, so code must look at
 * the type before it picks a field. Objects sit behind a shared HostRef: copies of a Value share
 * one host reference, and the last to go releases it. Text leaves through TextOf; numbers come in
 * through ParseDouble, which checks the start, has ReadDouble convert, and asks BeyondLargest to
 * tell an infinity from a zero.
 */
#include "tools/kaprel-host/values.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/rbhost/rbhost.h"

namespace lang {

// The body runs before the members are destroyed, so the object in keep_ is still held while the
// host object and then the dropper's data are let go.
HostRef::~HostRef() {
    if (hosted_) rbhost::Release(object_);
    if (dropper_) dropper_(dropped_);
}

std::shared_ptr<HostRef> HostRef::Unhosted(const void *object) {
    auto ref = std::make_shared<HostRef>(const_cast<void *>(object));
    // Must be cleared before the last holder goes, or the destructor would release an object the
    // host never counted.
    ref->hosted_ = false;
    return ref;
}

namespace {

Value Of(Base base) {
    Value out;
    out.type = Type::Of(base);
    return out;
}

}  // namespace

Value Value::Integer(int32_t v) {
    Value out = Of(Base::Integer);
    out.integer = v;
    return out;
}

Value Value::Double(double v) {
    Value out = Of(Base::Double);
    out.number = v;
    return out;
}

Value Value::Boolean(bool v) {
    Value out = Of(Base::Boolean);
    out.boolean = v;
    return out;
}

Value Value::Color(uint32_t v) {
    Value out = Of(Base::Color);
    out.color = v;
    return out;
}

Value Value::String(std::string bytes) {
    Value out = Of(Base::String);
    out.text = std::move(bytes);
    return out;
}

Value Value::Nil() { return Of(Base::Nil); }

Value Value::Adopt(const std::string &cls, void *object) {
    Value out;
    out.type = Type::Object(cls);
    if (object) out.ref = std::make_shared<HostRef>(object);
    return out;
}

Value Value::Adopt(const std::string &cls, std::shared_ptr<HostRef> ref) {
    Value out;
    out.type = Type::Object(cls);
    // A HostRef around a null object is not kept, so a non-empty ref made here has an object
    // behind it.
    if (ref && ref->get()) out.ref = std::move(ref);
    return out;
}

Value DefaultOf(const Type &type) {
    if (type.base == Base::Object) return Value::Adopt(type.cls, nullptr);
    Value out;
    out.type = type;
    return out;
}

int32_t TruncateToInteger(double value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it, as it
    // is for numbers out of range. In range the cast drops the fraction: -3.9 gives -3.
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}

Value Convert(const Value &value, const Type &to) {
    // The whole value is copied, so a String keeps its encoding. A pair not listed below comes
    // back unchanged with its old type; callers must have checked that the types allow the
    // conversion.
    if (value.type == to) return value;
    if (value.type.base == Base::Integer && to.base == Base::Double) return Value::Double(value.integer);
    if (value.type.base == Base::Double && to.base == Base::Integer) return Value::Integer(TruncateToInteger(value.number));
    if (value.type.base == Base::Nil && to.base == Base::Object) return Value::Adopt(to.cls, nullptr);
    return value;
}

std::string FormatDouble(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    char buffer[64];
    // The shortest form fits easily in 64 characters, so the error code is not looked at. The
    // decimal point is a dot in any locale.
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

namespace {

// For a number beyond the Double range either way: whether it is the large
// way, from the place of its first digit that is not 0 and its exponent.
bool BeyondLargest(const char *begin, const char *end) {
    // The exponent alone does not decide: a 400-digit whole number followed by e-5 has place 400,
    // and 400 - 5 > 0 makes it large. For 0.00012e-400 the three zeros after the point give place
    // -3, and -403 makes it small.
    const char *p = begin;
    if (p < end && (*p == '-' || *p == '+')) ++p;
    long long place = 0;  // the power of ten of the first digit that is not 0, plus 1
    bool seen = false, afterPoint = false;
    for (; p < end && ((*p >= '0' && *p <= '9') || (*p == '.' && !afterPoint)); ++p) {
        if (*p == '.') {
            afterPoint = true;
        } else if (!seen && *p == '0') {
            if (afterPoint) --place;
        } else if (!seen) {
            seen = true;
            if (!afterPoint) ++place;
        } else if (!afterPoint) {
            ++place;
        }
    }
    long long exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negative = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+')) ++p;
        // Further digits are still passed over, but the exponent stops growing at ten digits, so
        // it cannot overflow.
        for (; p < end && *p >= '0' && *p <= '9'; ++p)
            if (exponent < 1000000000) exponent = exponent * 10 + (*p - '0');
        if (negative) exponent = -exponent;
    }
    return place + exponent > 0;
}

#if defined(__cpp_lib_to_chars)
std::from_chars_result ReadDouble(const char *begin, const char *end, double &value) {
    return std::from_chars(begin, end, value);
}
#else
// A C++ library that reads no Doubles (libc++ for WebAssembly): the
// characters from_chars would take, [-]digits[.digits][e[+-]digits], through
// strtod, with from_chars's answers for what lies beyond the Doubles.
std::from_chars_result ReadDouble(const char *begin, const char *end, double &value) {
    auto digits = [&](const char *q) {
        while (q < end && *q >= '0' && *q <= '9') ++q;
        return q;
    };
    const char *p = begin < end && *begin == '-' ? begin + 1 : begin;
    const char *whole = digits(p);
    bool any = whole > p;
    p = whole;
    if (p < end && *p == '.') {
        const char *fraction = digits(p + 1);
        // A point counts only with a digit on one side: "5." and ".5" are taken whole, "." is not.
        if (any || fraction > p + 1) {
            any = true;
            p = fraction;
        }
    }
    if (!any) return {begin, std::errc::invalid_argument};
    if (p < end && (*p == 'e' || *p == 'E')) {
        const char *sign = p + 1 < end && (p[1] == '+' || p[1] == '-') ? p + 2 : p + 1;
        const char *exponent = digits(sign);
        // Without digits after it the e is not part of the number: "2e+" reads as 2 and ends at
        // the e.
        if (exponent > sign) p = exponent;
    }
    // strtod needs a terminating zero, which the range need not have, and the copy also keeps it
    // from reading past the characters chosen above.
    std::string text(begin, p);
    // strtod sets errno on failure but does not clear it on success.
    errno = 0;
    double read = std::strtod(text.c_str(), nullptr);
    // ERANGE may also come with a tiny but nonzero Double, which is a good result and is kept.
    if (errno == ERANGE && (read == 0 || std::isinf(read))) return {p, std::errc::result_out_of_range};
    value = read;
    return {p, std::errc()};
}
#endif

}  // namespace

const char *ParseDouble(const char *begin, const char *end, double &value) {
    // Digits first: the C++ reader would take "inf" and "nan" for numbers.
    const char *p = begin < end && *begin == '-' ? begin + 1 : begin;
    auto digit = [&](const char *q) { return q < end && *q >= '0' && *q <= '9'; };
    if (!digit(p) && !(p < end && *p == '.' && digit(p + 1))) {
        value = 0;
        return begin;
    }
    auto r = ReadDouble(begin, end, value);
    // from_chars leaves the value untouched here and does not say which end was passed. 1e400
    // becomes an infinity, -1e-400 a negative zero.
    if (r.ec == std::errc::result_out_of_range) {
        double magnitude = BeyondLargest(begin, r.ptr) ? HUGE_VAL : 0.0;
        value = *begin == '-' ? -magnitude : magnitude;
    } else if (r.ec != std::errc()) {
        value = 0;
        return begin;
    }
    return r.ptr;
}

std::string TextOf(const Value &value) {
    switch (value.type.base) {
        case Base::Integer: return std::to_string(value.integer);
        case Base::Double: return FormatDouble(value.number);
        case Base::Boolean: return value.boolean ? "True" : "False";
        case Base::Color: {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "&h%08X", static_cast<unsigned>(value.color));
            return buffer;
        }
        case Base::String: return value.text;
        case Base::Nil: return "Nil";
        // An object prints as its class name, an empty reference of any class as Nil.
        case Base::Object: return value.object() ? value.type.cls : "Nil";
        case Base::None: break;
    }
    return {};
}

std::string TooLongForAString(uint64_t bytes) {
    return "a String of " + std::to_string(bytes) + " bytes is longer than an Integer can count (at most " +
           std::to_string(kMostStringBytes) + " bytes)";
}

std::string NoMemoryForAString(uint64_t bytes) {
    return "not enough memory for a String of " + std::to_string(bytes) + " bytes";
}

bool RoomFor(uint64_t bytes) {
    // Where size_t has 32 bits the cast would wrap, and a request for 4294967312 bytes would ask
    // for just 16.
    if (bytes > SIZE_MAX) return false;
    // Kept in a volatile: a compiler may drop a block freed unused, and
    // clang does, answering yes whatever the heap holds.
    void *volatile block = std::malloc(static_cast<size_t>(bytes));
    // Noted before the free, after which the pointer may no longer be examined. The answer holds
    // only until something else allocates.
    bool there = block != nullptr;
    std::free(block);
    return there;
}

}  // namespace lang
