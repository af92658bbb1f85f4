/*
 * Makes routines callable from a signature code such as "p:pid". Each table entry is built from
 * one list of C++ types, which yields both the code's letters and the function pointer cast, so
 * the two cannot disagree. A caller finds a form by its code, fills an array of Words in argument
 * order and hands it to the form's invoke together with the routine's address.
 */
#include "tools/kaprel-host/call_forms.h"

#include <cstring>
#include <type_traits>
#include <utility>

namespace lang {

namespace {

using I = int32_t;
using D = double;
using P = void *;
using B = unsigned char;
using U = uint32_t;
using V = void;

// Left undefined here, so a form using a type without a letter does not compile.
template <typename T> struct Letter;
template <> struct Letter<I> { static constexpr char value = 'i'; };
template <> struct Letter<D> { static constexpr char value = 'd'; };
template <> struct Letter<P> { static constexpr char value = 'p'; };
template <> struct Letter<B> { static constexpr char value = 'b'; };
template <> struct Letter<U> { static constexpr char value = 'u'; };
template <> struct Letter<V> { static constexpr char value = 'v'; };

// Arguments travel as i, d or p alone; B and U serve only as results.
template <typename T> T Take(const Word &w);
template <> I Take<I>(const Word &w) { return w.i; }
template <> D Take<D>(const Word &w) { return w.d; }
template <> P Take<P>(const Word &w) { return w.p; }

Returned Wrap(I v) { Returned r; r.i = v; return r; }
Returned Wrap(D v) { Returned r; r.d = v; return r; }
Returned Wrap(P v) { Returned r; r.p = v; return r; }
Returned Wrap(B v) { Returned r; r.b = v; return r; }
Returned Wrap(U v) { Returned r; r.u = v; return r; }

// N counts along with A: for <P, P, I, D> the call becomes fn(args[0].p, args[1].i, args[2].d).
template <typename R, typename... A, size_t... N>
Returned InvokeWith(void *routine, const Word *args, std::index_sequence<N...>) {
    (void)args;
    // Nothing checks this cast: the routine must really have this signature, or the call is
    // undefined.
    auto fn = reinterpret_cast<R (*)(A...)>(routine);
    // A void call has no value to give Wrap, so it returns an all-zero Returned.
    if constexpr (std::is_void_v<R>) {
        fn(Take<A>(args[N])...);
        return Returned{};
    } else {
        return Wrap(fn(Take<A>(args[N])...));
    }
}

template <typename R, typename... A>
Returned Invoke(void *routine, const Word *args) {
    return InvokeWith<R, A...>(routine, args, std::index_sequence_for<A...>{});
}

template <typename R, typename... A>
struct Code {
    static constexpr char value[] = {Letter<R>::value, ':', Letter<A>::value..., '\0'};
};

template <typename R, typename... A>
constexpr CallForm Form() {
    return CallForm{Code<R, A...>::value, &Invoke<R, A...>};
}

// Result first, then the arguments; a member's object is the first P.
const CallForm kForms[] = {
    // no result: methods and property setters
    Form<V, P>(),
    Form<V, P, I>(),
    Form<V, P, D>(),
    Form<V, P, I, I>(),
    Form<V, P, I, D>(),
    Form<V, P, I, P>(),
    Form<V, P, D, D>(),
    Form<V, P, I, I, I, I>(),
    // Integer
    Form<I>(),
    Form<I, P>(),
    Form<I, P, I>(),
    Form<I, P, P>(),
    // Boolean
    Form<B, P>(),
    Form<B, P, I>(),
    // Color
    Form<U, P, D, D>(),
    // Double
    Form<D, P>(),
    Form<D, P, I>(),
    // Strings and objects
    Form<P, P>(),
    Form<P, P, I>(),
    Form<P, P, D>(),
    Form<P, P, I, I>(),
    Form<P, P, I, I, I>(),
    Form<P, P, I, P>(),
    Form<P, P, P, D>(),
    Form<P, P, P, P>(),
    Form<P, P, P, P, D>(),
    Form<P, P, I, P, P, D>(),
    Form<P, I, I, P, P, P>(),
};

}  // namespace

// The match is exact, result letter included. An empty code finds nothing, and the pointer
// returned stays good for the whole run.
const CallForm *FindCallForm(const std::string &code) {
    for (const CallForm &form : kForms)
        if (code == form.code) return &form;
    return nullptr;
}

std::vector<std::string> CallFormCodes() {
    std::vector<std::string> codes;
    for (const CallForm &form : kForms) codes.push_back(form.code);
    return codes;
}

}  // namespace lang
